// Starts a program on the X display in DISPLAY and prints, in milliseconds from the exec, when
// its first top-level window was mapped and when something was first drawn inside it:
//   startup_probe PROGRAM [ARGS...]   ->   "map <ms> paint <ms>"
// The program is killed once its window has been painted. Damage on the root window reports
// every drawing on the screen, as screen sharers watch it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Overlaps(const xcb_rectangle_t& a, int x, int y, int w, int h) {
  return a.x < x + w && x < a.x + a.width && a.y < y + h && y < a.y + a.height;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

  const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
  if (!damageExt || !damageExt->present) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  xcb_damage_damage_t damage = xcb_generate_id(c);
  xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(c);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  double mapped = -1;
  double painted = -1;
  xcb_window_t window = 0;
  int wx = 0, wy = 0, ww = 0, wh = 0;
  while (painted < 0) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(c),
                                                                      &std::free);
    if (!event) break;
    const int type = event->response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY && mapped < 0) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (map->override_redirect) continue;
      mapped = MsSince(start);
      window = map->window;
      auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
      if (geometry) {
        wx = geometry->x;
        wy = geometry->y;
        ww = geometry->width;
        wh = geometry->height;
        std::free(geometry);
      }
    } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY && mapped >= 0) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      if (Overlaps(notify->area, wx, wy, ww, wh)) painted = MsSince(start);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  xcb_damage_destroy(c, damage);
  xcb_disconnect(c);
  if (painted < 0) return 1;
  std::printf("map %.1f paint %.1f\n", mapped, painted);
  return 0;
}
