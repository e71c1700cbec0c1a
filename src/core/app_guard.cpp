// What becomes of an exception a handler throws (HandlerFailed), and the App's own calls of
// handlers: the creation handlers and the commands of another Zorvane. The rest of the App
// neither throws nor catches.
#include "core/app.h"

namespace zorvane {

void App::CreateWindows() noexcept {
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

void App::Obey(const RemoteCommand& command) noexcept try {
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
} catch (...) {
    HandlerFailed();
}

bool HandlerFailed(Ui* ui) noexcept {
    try {
        throw;  // the exception the caller's catch is handling
    } catch (const ShownError& e) {
        if (ui) ui->errorBox(e.what());
    } catch (...) {
    }
    return false;
}

}  // namespace zorvane
