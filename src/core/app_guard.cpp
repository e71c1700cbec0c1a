// Where the core catches what a handler throws: the views' way into the forms' handlers (every
// shape of handler a view calls is made here, where exceptions are built in, so what a handler
// throws never unwinds through a view), and the App's own calls of handlers: the creation
// handlers and the commands of another Zorvane. The rest of the App neither throws nor catches.
#include "core/app.h"

namespace zorvane {

void App::CreateWindows() {
    for (WindowId w : kCreationOrder) {
        ui.create(w);
        Guard([&] {
            switch (w) {
                case WindowId::StartForm: tray.FormCreate(); break;
                case WindowId::Main: main.FormCreate(); break;
                case WindowId::Hot: hot.FormCreate(); break;
                case WindowId::SelectWindow: picker.FormCreate(); break;
                case WindowId::RisiOkno: {
                    Rect screen = VirtualScreen();
                    highlight.FormCreate(screen.width(), screen.height());
                    break;
                }
                case WindowId::OurApps: ourApps.FormCreate(); break;
                case WindowId::Trans: trans.FormCreate(); break;
                default: break;
            }
        });
    }
}

void App::Obey(const RemoteCommand& command) {
    const bool locked = tray.LockKurzor || tray.MonitorLock;
    switch (command.verb) {
        case RemoteVerb::Lock:
            if (!locked) tray.LockKurzorClick();
            break;
        case RemoteVerb::Unlock:
            if (locked) tray.LockKurzorClick();
            break;
        case RemoteVerb::Toggle: tray.LockKurzorClick(); break;
        case RemoteVerb::SelectArea:
            // As slot 2: the grab on screen is the one the user answers, never one inside it.
            if (!ui.isVisible(WindowId::Grab)) tray.SelectareaLock1Click();
            break;
        case RemoteVerb::LockMonitor:  // as slot 6 does, with a key given to it or none
            tray.EndFreeMove();
            hot.fisHotKey6HotKey();
            break;
        case RemoteVerb::Exit: tray.Close1Click(); break;
        case RemoteVerb::Hold: tray.Launched(command.processId, command.hold); break;
    }
    tray.WatchTarget();
}

bool App::GuardCall(void (*call)(void*), void* context) noexcept {
    return Guard([&] { call(context); });
}

// One catch for them all: each shape adds only its call of the handler, which runs here so that
// what the handler throws unwinds through code built for it.
template <typename Form, typename... Params>
void App::HandlerCall<Form, Params...>::Run(void* call) {
    auto& c = *static_cast<HandlerCall*>(call);
    std::apply([&](auto&... args) { (c.form.*c.handler)(args...); }, c.args);
}

template struct App::HandlerCall<App, const RemoteCommand&>;
template struct App::HandlerCall<CloseForm>;
template struct App::HandlerCall<HighlightForm>;
template struct App::HandlerCall<HotForm>;
template struct App::HandlerCall<HotForm, int>;
template struct App::HandlerCall<MainForm>;
template struct App::HandlerCall<MainForm, int>;
template struct App::HandlerCall<OurAppsForm>;
template struct App::HandlerCall<OurAppsForm, int32_t>;
template struct App::HandlerCall<PickerForm>;
template struct App::HandlerCall<PickerForm, int>;
template struct App::HandlerCall<PickerForm, char>;
template struct App::HandlerCall<PickerForm, int, CardPart>;
template struct App::HandlerCall<ProgramsForm>;
template struct App::HandlerCall<ProgramsForm, int>;
template struct App::HandlerCall<ProgramsForm, bool>;
template struct App::HandlerCall<ProgramsForm, std::optional<std::size_t>>;
template struct App::HandlerCall<TrayForm>;
template struct App::HandlerCall<TrayForm, bool>;
template struct App::HandlerCall<TrayForm, uint32_t>;

}  // namespace zorvane
