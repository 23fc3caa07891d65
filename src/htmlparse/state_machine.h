// A pushdown machine that reads one unit at a time.
//
// Only the top state sees a unit. It answers with a transition, or with none, and the machine
// applies that once the state has returned, so a state can ask for its own removal. A transition
// that refeeds hands the same unit on to the new top state, which takes the place of look-ahead.
//
// If a state throws, the stack stays as it was.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace util {

// Last in, first out. The stacks are shallow, so the room is fixed and the heap is never asked.
template <size_t kSize>
class StateArena {
 public:
  static constexpr size_t kAlignment = alignof(void*);

  void* allocate(size_t size) {
    if (size > kSize - used_) throw std::bad_alloc();
    return bytes_ + std::exchange(used_, used_ + size);
  }

  // Takes back the allocation at `start` and all later ones.
  void release(void* start) { used_ = static_cast<std::byte*>(start) - bytes_; }

 private:
  alignas(kAlignment) std::byte bytes_[kSize];
  size_t used_ = 0;
};

// Impl holds what the states share. kArenaSize must hold the largest stack that they can build.
template <class Unit, class Impl, size_t kArenaSize>
class StateMachine {
 public:
  enum class Next { kNewUnit, kSameUnit };
  using Transition = Next (*)(StateMachine&);

  class State;

 private:
  using Arena = StateArena<kArenaSize>;

  template <class S, Next kNext>
  static Next applyPush(StateMachine& machine) {
    static_assert(std::is_trivially_destructible_v<S>, "states are dropped, never destroyed");
    static_assert(alignof(S) == Arena::kAlignment);
    State* const state = new (machine.arena_.allocate(sizeof(S))) S;
    state->previous_ = std::exchange(machine.top_, state);
    return kNext;
  }

  template <int kCount, Next kNext>
  static Next applyPop(StateMachine& machine) {
    for (int i = 0; i < kCount; ++i) {
      if (!machine.top_->previous_) {
        throw std::runtime_error("StateMachine: trying to pop state in depth over the stack");
      }
      machine.arena_.release(std::exchange(machine.top_, machine.top_->previous_));
    }
    return kNext;
  }

 public:
  class State {
   public:
    virtual Transition process(Impl& impl, Unit unit) = 0;

    // Delivers what the state has gathered, if it gathers anything.
    virtual void leave(Impl&) {}

   protected:
    ~State() = default;

    static constexpr Transition stay = nullptr;
    template <class S>
    static constexpr Transition push = &applyPush<S, Next::kNewUnit>;
    template <class S>
    static constexpr Transition pushAndRefeed = &applyPush<S, Next::kSameUnit>;
    template <int kCount>
    static constexpr Transition pop = &applyPop<kCount, Next::kNewUnit>;
    static constexpr Transition popAndRefeed = &applyPop<1, Next::kSameUnit>;

   private:
    friend StateMachine;
    State* previous_ = nullptr;
  };

  template <class Bottom>
  explicit StateMachine(std::in_place_type_t<Bottom>) {
    applyPush<Bottom, Next::kNewUnit>(*this);
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  void feed(Impl& impl, Unit unit) {
    while (const Transition transition = top_->process(impl, unit)) {
      if (transition(*this) == Next::kNewUnit) break;
    }
  }

  State& top() { return *top_; }

 private:
  State* top_ = nullptr;
  Arena arena_;
};

}  // namespace util
