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
        case RemoteVerb::SelectArea: tray.SelectareaLock1Click(); break;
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

// One catch for them all: each shape adds only a small call-through.
template <typename Form, typename R, typename... Params>
bool App::Guard(Form& form, R (Form::*handler)(Params...), std::type_identity_t<Params>... args) {
    auto action = [&] { (form.*handler)(args...); };
    return GuardCall([](void* context) { (*static_cast<decltype(action)*>(context))(); }, &action);
}

template bool App::Guard(App&, void (App::*)(const RemoteCommand&), const RemoteCommand&);
template bool App::Guard(CloseForm&, void (CloseForm::*)());
template bool App::Guard(HighlightForm&, void (HighlightForm::*)());
template bool App::Guard(HotForm&, void (HotForm::*)());
template bool App::Guard(HotForm&, void (HotForm::*)(int), int);
template bool App::Guard(MainForm&, void (MainForm::*)());
template bool App::Guard(MainForm&, void (MainForm::*)(int), int);
template bool App::Guard(OurAppsForm&, void (OurAppsForm::*)());
template bool App::Guard(OurAppsForm&, void (OurAppsForm::*)(int32_t), int32_t);
template bool App::Guard(PickerForm&, void (PickerForm::*)());
template bool App::Guard(PickerForm&, void (PickerForm::*)(int), int);
template bool App::Guard(PickerForm&, void (PickerForm::*)(char), char);
template bool App::Guard(PickerForm&, void (PickerForm::*)(int, CardPart), int, CardPart);
template bool App::Guard(ProgramsForm&, void (ProgramsForm::*)());
template bool App::Guard(ProgramsForm&, void (ProgramsForm::*)(std::size_t), std::size_t);
template bool App::Guard(ProgramsForm&, void (ProgramsForm::*)(int), int);
template bool App::Guard(ProgramsForm&, void (ProgramsForm::*)(bool), bool);
template bool App::Guard(ProgramsForm&, void (ProgramsForm::*)(std::optional<std::size_t>), std::optional<std::size_t>);
template bool App::Guard(TrayForm&, void (TrayForm::*)());
template bool App::Guard(TrayForm&, void (TrayForm::*)(bool), bool);
template bool App::Guard(TrayForm&, void (TrayForm::*)(uint32_t), uint32_t);

}  // namespace zorvane
