// The events through which the rich-text controls call the program's code: each handler a
// program assigns to a control, its document data, a table, an editor of a cell, the style
// sheet, the RTF reading or the print helper is held in a TRPProgramEvent, whose call only
// the program's gate (TRPProgramGate, RPProgramGate.h of the layout's view) can make. A
// program assigns a handler as to a std::function (a lambda, a function, nullptr) and asks
// whether one is assigned; calling it anywhere but in the gate does not compile, so no step
// of a control runs the program's code past the gate's rules by an oversight.
//
// The gate runs an event bound to its arguments (TRPEventCall): code that has something to
// ask or tell binds the event where it stands and hands the binding to the gate, which alone
// runs it. Code below the view (the style sheet, document data) reaches the gate through its
// door (RPGateDoor.h).
//
// An event that runs elsewhere than on the thread of the window, and so never through the
// gate, says so in its type's name (TRPSpellingThreadEvent).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

class TObject;
class TCustomRPData;
class TRPEventCall;
class TRPProgramGate;

template <typename Signature>
class TRPProgramEvent;

template <typename R, typename... P>
class TRPProgramEvent<R(P...)> {
public:
  TRPProgramEvent() = default;
  TRPProgramEvent(std::nullptr_t) {}
  // Any handler a std::function of the signature takes.
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TRPProgramEvent> &&
                                                    std::is_constructible_v<std::function<R(P...)>, F&&>>>
  TRPProgramEvent(F&& handler) : FHandler(std::forward<F>(handler)) {}

  explicit operator bool() const { return static_cast<bool>(FHandler); }

private:
  friend class TRPEventCall;
  friend class TRPProgramGate;
  R operator()(P... args) const { return FHandler(std::forward<P>(args)...); }

  std::function<R(P...)> FHandler;
};

// The event a control fires with the control as the sender.
using TRPNotifyEvent = TRPProgramEvent<void(TObject* sender)>;

// An event bound to its arguments, which only the gate runs (RPProgramGate.h). Bound where
// it is asked, it refers to the event and the arguments (the gate runs it before the
// expression that binds it ends, and a handler changes the arguments it takes by reference);
// told, to run later, it holds copies of them and of the event (an argument the handler takes by reference is passed as
// std::ref, and the call made ToldWhile the object it names lives).
class TRPEventCall {
public:
  // No event: the gate has nothing to ask (it answers that the step goes on) or to tell.
  TRPEventCall() = default;
  // The event with its arguments, referred to; the event's result is dropped.
  template <typename R, typename... P, typename... A>
  TRPEventCall(const TRPProgramEvent<R(P...)>& event, A&&... args) {
    if (!event) return;
    FRun = [&event, at = std::make_tuple(std::addressof(args)...)] {
      std::apply([&event](auto*... arg) { event(static_cast<A&&>(*arg)...); }, at);
    };
  }
  // The same, the event's result stored in result (left as it is without a handler).
  template <typename T, typename R, typename... P, typename... A>
  static TRPEventCall Answering(T& result, const TRPProgramEvent<R(P...)>& event, A&&... args) {
    TRPEventCall call;
    if (!event) return call;
    call.FRun = [&result, &event, at = std::make_tuple(std::addressof(args)...)] {
      result = std::apply([&event](auto*... arg) { return event(static_cast<A&&>(*arg)...); }, at);
    };
    return call;
  }
  // The event and its arguments copied, to run later (Tell).
  template <typename R, typename... P, typename... A>
  static TRPEventCall Told(const TRPProgramEvent<R(P...)>& event, A&&... args) {
    TRPEventCall call;
    if (!event) return call;
    call.FRun = [event, ... values = std::decay_t<A>(std::forward<A>(args))]() mutable { event(values...); };
    return call;
  }
  // The same, run only while lives does (the object the arguments name).
  template <typename R, typename... P, typename... A>
  static TRPEventCall ToldWhile(std::weak_ptr<bool> lives, const TRPProgramEvent<R(P...)>& event, A&&... args) {
    TRPEventCall call;
    if (!event) return call;
    call.FRun = [lives = std::move(lives), event, ... values = std::decay_t<A>(std::forward<A>(args))]() mutable {
      if (lives.lock()) event(values...);
    };
    return call;
  }

  // A call made when it is told, its arguments found then: make answers the call (told, as
  // above), or no call.
  static TRPEventCall ToldAsMade(std::function<TRPEventCall()> make) {
    TRPEventCall call;
    call.FRun = [make = std::move(make)] {
      const TRPEventCall made = make();
      if (made.Assigned()) made.Run();
    };
    return call;
  }

  // Whether an event is bound (a handler is assigned).
  bool Assigned() const { return static_cast<bool>(FRun); }

private:
  friend class TRPProgramGate;
  friend bool AskThroughTheGate(TCustomRPData* data, const TRPEventCall& call);
  void Run() const { FRun(); }

  std::function<void()> FRun;
};

// An event a control fires on a thread of its own (the live spelling's), which must not
// touch the user interface or the document: it runs where it is fired, never through the
// gate, which serves the thread of the windows.
template <typename Signature>
class TRPSpellingThreadEvent : public std::function<Signature> {
public:
  using std::function<Signature>::function;
  using std::function<Signature>::operator=;
};
