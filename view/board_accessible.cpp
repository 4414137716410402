/*
 * Gives screen readers a two-part view of the client area, built on demand by a factory that Qt
 * asks for an interface. The board's interface registers its parts when it is made and deletes
 * them when it goes. A part stores no text: it fetches its name from the client handler at every
 * query, so it cannot go stale. Changes reach a reader through the announcing functions, which
 * look up the board's interface and send an event for one part.
 */
#include "view/board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <functional>
#include <mutex>

#include "view/client_area.h"

namespace sorveta {
namespace {

constexpr int kStatusChild = 0;
constexpr int kPointChild = 1;

// A part of the board without a widget of its own: a text and the area it covers.
class BoardPart final : public QAccessibleInterface {
 public:
  BoardPart(QAccessibleInterface* board, QAccessible::Role role,
            std::function<QString()> text)
      : board_(board), role_(role), text_(std::move(text)) {}

  bool isValid() const override { return board_->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return board_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? text_() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return board_->rect(); }
  QAccessible::Role role() const override { return role_; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    if (role_ == QAccessible::Cell) {
      s.focusable = true;
      // The cell has the focus only while the widget has it and there is a marked point to read:
      // on a focused board with an empty point text this is false, in step with focusChild.
      s.focused = board_->state().focused && !text_().isEmpty();
    }
    return s;
  }

 private:
  QAccessibleInterface* board_;
  QAccessible::Role role_;
  std::function<QString()> text_;
};

class BoardAccessible final : public QAccessibleWidget {
 public:
  explicit BoardAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Table) {
    ClientHandler& handler = area->handler();
    // Registration gives a part an id, which events need because the part has no QObject to be
    // found by. The lambdas hold the handler by reference, so it must outlive the parts.
    parts_[kStatusChild] = QAccessible::registerAccessibleInterface(new BoardPart(
        this, QAccessible::StaticText, [&handler] { return handler.StatusForReader(); }));
    parts_[kPointChild] = QAccessible::registerAccessibleInterface(new BoardPart(
        this, QAccessible::Cell, [&handler] { return handler.FocusedPointForReader(); }));
  }
  ~BoardAccessible() override {
    // Qt's registry owns the registered parts, so they are freed by id. They hold a bare pointer
    // to this board and must not outlive it.
    for (QAccessible::Id id : parts_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return 2; }
  QAccessibleInterface* child(int index) const override {
    return index == kStatusChild || index == kPointChild
               ? QAccessible::accessibleInterface(parts_[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* part) const override {
    for (int i : {kStatusChild, kPointChild})
      if (QAccessible::accessibleInterface(parts_[i]) == part) return i;
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* point = child(kPointChild);
    return point->text(QAccessible::Name).isEmpty() ? nullptr : point;
  }

 private:
  QAccessible::Id parts_[2] = {};
};

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
  if (auto* area = qobject_cast<ClientArea*>(object)) return new BoardAccessible(area);
  return nullptr;
}

void Announce(QWidget* clientArea, int part, QAccessible::Event what) {
  // With no assistive client active, this returns before the query, which could otherwise build
  // the interface for nobody.
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(clientArea);
  if (!board || !board->child(part)) return;
  QAccessibleEvent event(board->child(part), what);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallBoardAccessibility() {
  static std::once_flag installed;
  // Every client area's constructor comes through here, but the process needs the factory only
  // once.
  std::call_once(installed, [] { QAccessible::installFactory(BoardFactory); });
}

void AnnounceStatusChange(QWidget* clientArea) {
  Announce(clientArea, kStatusChild, QAccessible::NameChanged);
}

void AnnounceFocusedPoint(QWidget* clientArea) {
  Announce(clientArea, kPointChild, QAccessible::Focus);
}

}  // namespace sorveta
