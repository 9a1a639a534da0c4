/*
 * The macros build, per class, a function-local static array of MessageEntry rows ended by a null
 * handler, plus a MessageMap pointing at the base class's GetThisMessageMap; CWnd::FindHandler
 * walks these from the most derived map through each base. Each row holds a thunk instantiated for
 * ThisClass and a member function, which downcasts the CWnd& and unpacks wParam and lParam into
 * that member's signature. BEGIN_MESSAGE_MAP opens a function and an array that END_MESSAGE_MAP
 * closes, so the two must be paired with only ON_ rows between them.
 */
#pragma once
// Static message tables: each window class lists the messages it handles and
// names its base class's table, which is searched when its own has no entry.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_TIMER()
//       ON_MESSAGE(WM_OSD_NOTIFY, &CMyDlg::OnNotify)
//       ON_COMMAND(32774, &CMyDlg::OnExit)
//   END_MESSAGE_MAP()

#include "platform/win/types.h"

namespace brev {

class CWnd;

using MessageHandler = LRESULT (*)(CWnd& self, WPARAM wParam, LPARAM lParam);

// For WM_COMMAND and WM_NOTIFY a row matches only when code equals the notification code and the
// id lies in idFirst..idLast inclusive; for other messages those three fields are ignored.
struct MessageEntry {
    UINT message = 0;
    UINT code = 0;      // notification code of WM_COMMAND / WM_NOTIFY entries
    UINT idFirst = 0;   // control or command id range of WM_COMMAND / WM_NOTIFY entries
    UINT idLast = 0;
    MessageHandler handler = nullptr;  // nullptr ends a table
};

struct MessageMap {
    // A function rather than a map pointer, so it can return the base's function-local static
    // table; nullptr ends the chain, as CWnd's own map does.
    const MessageMap* (*base)() = nullptr;
    const MessageEntry* entries = nullptr;
};

namespace detail {
// The static_cast holds because a table is only searched for an object of the class that declared
// it or of a class derived from it.
template <class T, LRESULT (T::*F)(WPARAM, LPARAM)>
LRESULT MessageThunk(CWnd& w, WPARAM wp, LPARAM lp) { return (static_cast<T&>(w).*F)(wp, lp); }
template <class T, void (T::*F)(UINT_PTR)>
LRESULT TimerThunk(CWnd& w, WPARAM wp, LPARAM) { (static_cast<T&>(w).*F)(wp); return 0; }
template <class T, void (T::*F)()>
LRESULT CommandThunk(CWnd& w, WPARAM, LPARAM) { (static_cast<T&>(w).*F)(); return 0; }
// The handler writes its answer into result, which starts at 0 and becomes the message's return
// value.
template <class T, void (T::*F)(NMHDR*, LRESULT*)>
LRESULT NotifyThunk(CWnd& w, WPARAM, LPARAM lp) {
    LRESULT result = 0;
    (static_cast<T&>(w).*F)(reinterpret_cast<NMHDR*>(lp), &result);
    return result;
}
// wParam is passed as the first argument and lParam's low and high words as the second and third;
// for example, lParam 0x00410002 gives 0x0002 and 0x0041.
template <class T, void (T::*F)(UINT, UINT, UINT)>
LRESULT HotKeyThunk(CWnd& w, WPARAM wp, LPARAM lp) {
    const auto l = static_cast<std::uintptr_t>(lp);
    (static_cast<T&>(w).*F)(static_cast<UINT>(wp), LOWORD(l), HIWORD(l));
    return 0;
}
}  // namespace detail

}  // namespace brev

// Ends in private:, so members written after it in the class are private; GetMessageMap is
// declared override, so the class needs a base with that virtual.
#define DECLARE_MESSAGE_MAP()                                        \
protected:                                                           \
    static const ::brev::MessageMap* GetThisMessageMap();            \
    const ::brev::MessageMap* GetMessageMap() const override;        \
                                                                     \
private:

// ThisClass and TheBaseClass let the ON_ rows and END_MESSAGE_MAP name the classes without taking
// arguments.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
    const ::brev::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::brev::MessageMap* theClass::GetThisMessageMap() {                              \
        using ThisClass = theClass;                                                        \
        using TheBaseClass = baseClass;                                                    \
        static const ::brev::MessageEntry kEntries[] = {

#define END_MESSAGE_MAP()                                                   \
    { 0, 0, 0, 0, nullptr }                                                 \
    }                                                                       \
    ;                                                                       \
    static const ::brev::MessageMap kMap{&TheBaseClass::GetThisMessageMap, kEntries}; \
    return &kMap;                                                           \
    }

#define ON_MESSAGE(msg, memberFn) {(msg), 0, 0, 0, &::brev::detail::MessageThunk<ThisClass, memberFn>},
// The member names are fixed: ThisClass must have OnTimer, or OnHotKey for the next row, with the
// thunk's signature.
#define ON_WM_TIMER() {::brev::WM_TIMER, 0, 0, 0, &::brev::detail::TimerThunk<ThisClass, &ThisClass::OnTimer>},
#define ON_WM_HOTKEY() {::brev::WM_HOTKEY, 0, 0, 0, &::brev::detail::HotKeyThunk<ThisClass, &ThisClass::OnHotKey>},
// Code stays 0, so this row matches only commands whose HIWORD(wParam) is 0; ON_CONTROL supplies
// another code.
#define ON_COMMAND(id, memberFn) {::brev::WM_COMMAND, 0, (id), (id), &::brev::detail::CommandThunk<ThisClass, memberFn>},
#define ON_CONTROL(code, id, memberFn) \
    {::brev::WM_COMMAND, (code), (id), (id), &::brev::detail::CommandThunk<ThisClass, memberFn>},
#define ON_NOTIFY(code, id, memberFn) \
    {::brev::WM_NOTIFY, (code), (id), (id), &::brev::detail::NotifyThunk<ThisClass, memberFn>},
