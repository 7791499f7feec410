#pragma once
// What a test installs in the program (a hook its code calls, a notice, a
// poster, a setting) given back on every road out of the test: its end, a
// failed assertion's return, a throw. A hook left behind that refers to a
// local of a test that has ended is called by the next test that reaches it.
//
//   // A hook the program keeps as a variable: set for the scope.
//   const testsupport::Hooked pause(ado::detail::beforeLockWaitPause, [&](...) { ... });
//   // A setter that gives the one before: put back at the end of the scope.
//   const testsupport::OnExit goesOnBack{[before = ado::setWaitGoesOn([&] { ... })] {
//       ado::setWaitGoesOn(before);
//   }};
//
// Guards end in the reverse of their order: a guard that ends what may still
// call a hook (a check on a thread of its own) is declared after the hook's.
#include <utility>

namespace testsupport {

// Runs `undo` when the scope ends, however it ends.
template <class Undo>
class OnExit {
public:
    explicit OnExit(Undo undo) : undo_(std::move(undo)) {}
    ~OnExit() { undo_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Undo undo_;
};

// `hook` set to a value for the scope; what it held before is put back when
// the scope ends, however it ends.
template <class Hook>
class Hooked {
public:
    template <class Value>
    Hooked(Hook& hook, Value&& value) : hook_(hook), before_(std::exchange(hook, std::forward<Value>(value))) {}
    ~Hooked() { hook_ = std::move(before_); }
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;

private:
    Hook& hook_;
    Hook before_;
};
template <class Hook, class Value>
Hooked(Hook&, Value&&) -> Hooked<Hook>;

}  // namespace testsupport
