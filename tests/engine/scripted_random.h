#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "engine/random.h"

namespace sorveta::testing {

// Hands out a fixed queue of draws; drawing from an empty queue fails the test.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> draws) : draws_(draws.begin(), draws.end()) {}
  int Next() override {
    if (draws_.empty()) {
      ADD_FAILURE() << "the random source ran dry";
      return 0;
    }
    const int draw = draws_.front();
    draws_.pop_front();
    return draw;
  }
  int Remaining() const { return static_cast<int>(draws_.size()); }

 private:
  std::deque<int> draws_;
};

// A seeded generator that keeps every draw it has handed out.
class RecordingRandom final : public RandomSource {
 public:
  explicit RecordingRandom(unsigned seed) : engine_(seed) {}
  int Next() override {
    draws_.push_back(static_cast<int>(engine_() >> 1));
    return draws_.back();
  }
  const std::vector<int>& Draws() const { return draws_; }

 private:
  std::mt19937 engine_;
  std::vector<int> draws_;
};

}  // namespace sorveta::testing
