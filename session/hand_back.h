#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorveta {

// Calls `take` on the thread it was made on, each time Post is called from any thread.
class HandBackRelay final : public QObject {
  Q_OBJECT

 public:
  explicit HandBackRelay(std::function<void()> take) : take_(std::move(take)) {}
  // Called by name, so the queued call carries nothing the posting thread made.
  void Post() { QMetaObject::invokeMethod(this, "Take", Qt::QueuedConnection); }

 private:
  Q_INVOKABLE void Take() { take_(); }

  std::function<void()> take_;
};

// Runs one job at a time on a thread of its own and brings what it hands back to the thread this
// object was made on (the owner's), so the event loop goes on while the job works. Each Start
// begins a generation; whatever a job of an earlier one hands back is dropped, and Stop drops
// what the current one has not yet brought back.
template <typename T>
class HandBack {
 public:
  // Called on the job's thread for what it has found so far.
  using Hand = std::function<void(T)>;
  // On the job's thread; polls `stop` and returns its last word.
  using Job = std::function<T(const std::atomic<bool>& stop, const Hand& hand)>;
  // On the owner's thread. Either may stop, start again or destroy the owner (and this).
  using Take = std::function<void(const T&)>;

  HandBack() : relay_([this] { TakeHanded(); }) {}
  ~HandBack() { Stop(); }
  HandBack(const HandBack&) = delete;
  HandBack& operator=(const HandBack&) = delete;

  // Stops any job under way and starts `job`; `progress` gets what it hands, `done` its last
  // word, after which the job is over.
  void Start(Job job, Take progress, Take done) {
    Stop();
    stop_ = false;
    running_ = true;
    progress_ = std::move(progress);
    done_ = std::move(done);
    const int generation = ++generation_;
    thread_ = std::thread([this, generation, job = std::move(job)] {
      T last = job(stop_, [this, generation](T item) { Put(generation, false, std::move(item)); });
      Put(generation, true, std::move(last));
    });
  }

  // Raises the stop flag, waits for the thread and forgets what it handed back.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    running_ = false;
    ++generation_;
    progress_ = nullptr;
    done_ = nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    handed_.clear();
  }

  bool Running() const { return running_; }

 private:
  struct Handed {
    int generation;
    bool last;
    T item;
  };

  // On the job's thread. What it hands passes under a lock of our own, not inside Qt's queued
  // call, so that what the thread wrote is plainly seen (by ThreadSanitizer too) before the
  // owner reads it.
  void Put(int generation, bool last, T item) {
    bool post;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      handed_.push_back({generation, last, std::move(item)});
      post = !posted_;
      posted_ = true;
    }
    if (post) relay_.Post();
  }

  void TakeHanded() {
    std::vector<Handed> handed;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      handed.swap(handed_);
      posted_ = false;
    }
    const QPointer<HandBackRelay> alive(&relay_);
    for (Handed& h : handed) {
      if (!alive) return;
      if (h.generation != generation_) continue;
      if (h.last) {
        thread_.join();
        running_ = false;
        // `done` may start the next job, which sets the callbacks anew.
        const Take done = std::move(done_);
        done_ = nullptr;
        progress_ = nullptr;
        if (done) done(h.item);
      } else if (progress_) {
        const Take progress = progress_;
        progress(h.item);
      }
    }
  }

  HandBackRelay relay_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int generation_ = 0;  // of the latest Start
  bool running_ = false;
  Take progress_;
  Take done_;
  std::mutex mutex_;
  std::vector<Handed> handed_;
  bool posted_ = false;  // a TakeHanded call is on its way
};

}  // namespace sorveta
