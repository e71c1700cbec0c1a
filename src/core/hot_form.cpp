#include "core/hot_form.h"

#include <memory>

#include "core/app.h"
#include "core/print_layout.h"

namespace zorvane {
namespace {

std::string SlotKey(int slot) { return "HotKey" + std::to_string(slot); }

// Whether the file holds the key at all, empty or not (no value can hold a line break).
bool Holds(IniFile& ini, const std::string& key) { return ini.ReadString("Options", key, "\n") != "\n"; }

}  // namespace

HotKeyComponent::~HotKeyComponent() {
    if (registered_) system_.unregisterHotKey(slot_);
}

void HotKeyComponent::SetKey(TShortCut key) {
    if (key == key_) return;
    if (registered_) {
        system_.unregisterHotKey(slot_);
        registered_ = false;
    }
    key_ = key;
    if (key_ != 0) registered_ = system_.registerHotKey(slot_, key_);
}

void HotKeyComponent::HotKeyMessage() {
    if (registered_ && OnHotKey) OnHotKey();
}

HotForm::HotForm(App& app) noexcept
    : fisHotKey{{{app.hotkeys, 1},
                 {app.hotkeys, 2},
                 {app.hotkeys, 3},
                 {app.hotkeys, 4},
                 {app.hotkeys, 5},
                 {app.hotkeys, 6},
                 {app.hotkeys, 7},
                 {app.hotkeys, 8},
                 {app.hotkeys, 9}}},
      app_(app) {
    fisHotKey[0].OnHotKey = [this] { fisHotKey1HotKey(); };
    fisHotKey[1].OnHotKey = [this] { fisHotKey2HotKey(); };
    fisHotKey[2].OnHotKey = [this] { fisHotKey3HotKey(); };
    fisHotKey[3].OnHotKey = [this] { fisHotKey4HotKey(); };
    fisHotKey[4].OnHotKey = [this] { fisHotKey5HotKey(); };
    fisHotKey[5].OnHotKey = [this] { fisHotKey6HotKey(); };
    fisHotKey[6].OnHotKey = [this] { fisHotKey7HotKey(); };
    fisHotKey[7].OnHotKey = [this] { fisHotKey8HotKey(); };
    fisHotKey[8].OnHotKey = [this] { fisHotKey9HotKey(); };
}

void HotForm::FormActivate() noexcept try {
    if (app_.ui.isVisible(WindowId::Hot)) app_.ui.bringToFront(WindowId::Hot);
    loadSettings();
} catch (...) {
    app_.HandlerFailed();
}

void HotForm::loadSettings() {
    IniFile ini = app_.HotkeyFile();
    for (int slot = 1; slot <= kHotkeySlotCount; ++slot) {
        // The default is for a missing key only: an empty value is no shortcut, slot 1 too.
        std::string text = ini.ReadString("Options", SlotKey(slot), slot == 1 ? "Ctrl+Alt+I" : "None");
        TShortCut key = TextToShortCut(text, app_.keyNames);
        if (IsTypingKey(key)) key = 0;  // a file edited by hand may hold one
        fisHotKey[slot - 1].SetKey(key);
        HotKey[slot - 1] = key;
    }
    app_.ui.refresh(WindowId::Hot);
}

void HotForm::xig1Click() noexcept try {
    // The result is set first: the window closes even when the save below fails.
    modalResult = kModalOk;
    XiButton7Click();
} catch (...) {
    app_.HandlerFailed();
}

void HotForm::XiButton7Click() {
    for (int i = 0; i < kHotkeySlotCount; ++i) {
        // A slip onto a bare typing key leaves the slot as it was.
        if (IsTypingKey(HotKey[i])) HotKey[i] = fisHotKey[i].Key();
        fisHotKey[i].SetKey(HotKey[i]);
    }
    IniFile ini = app_.HotkeyFile();
    for (int slot = 1; slot <= kHotkeySlotCount; ++slot) {
        // The later slots are written once used, so the file of a user who never sets them stays
        // as it always was.
        if (slot > kOriginalSlotCount && fisHotKey[slot - 1].Key() == 0 && !Holds(ini, SlotKey(slot))) continue;
        ini.WriteString("Options", SlotKey(slot), RegisteredText(slot));
    }
    ini.UpdateFile();
}

bool HotForm::LaterSlotsInUse() const {
    for (int slot = kOriginalSlotCount + 1; slot <= kHotkeySlotCount; ++slot)
        if (fisHotKey[slot - 1].Key() != 0) return true;
    return false;
}

void HotForm::XiButton4Click() noexcept try {
    modalResult = kModalCancel;
} catch (...) {
    app_.HandlerFailed();
}

std::string HotForm::RegisteredText(int slot) const {
    return ShortCutToText(fisHotKey[slot - 1].Key(), app_.keyNames);
}

void HotForm::xiPrintClick() noexcept try {
    if (!app_.printer.setup()) return;
    auto key = [&](int slot) {
        std::string text = RegisteredText(slot);
        return text.empty() ? std::string("None") : text;
    };
    LocalTimeText now = app_.clock.now();
    Memo1.clear();
    Memo1.push_back(" ");
    Memo1.push_back("Zorvane - ShortCuts    ( " + now.shortDate + " " + now.longTime + " )");
    Memo1.push_back(std::string(56, '_'));
    // Each slot's line follows a blank one; the later slots' lines only once one of them is
    // used: the sheet is otherwise as it was.
    bool laterSlots = LaterSlotsInUse();
    for (const HotkeyRow& row : kHotkeyRows) {
        if (row.slot > kOriginalSlotCount && !laterSlots) continue;
        Memo1.push_back(" ");
        Memo1.push_back("  " + key(row.slot) + row.sheetText);
    }
    Memo1.insert(Memo1.end(), {" ", " "});
    PrintStrings(Memo1);
} catch (...) {
    app_.HandlerFailed();
}

void HotForm::PrintStrings(const std::vector<std::string>& lines) {
    bool failed = false;
    std::unique_ptr<PrintJob> job;
    try {
        job = app_.printer.startJob(kSheetDocumentName, kSheetFontPoints);
    } catch (const PrintError&) {
        failed = true;
    }
    if (job) {
        try {
            PrintLines(lines, *job);
        } catch (const PrintError&) {
            failed = true;
        }
        // Whatever was written goes to the printer, also after a failed line.
        try {
            job->end();
        } catch (const PrintError&) {
            failed = true;
        }
    }
    if (failed) app_.ui.messageBox("Error Printing text.", "Zorvane");
}

void HotForm::HotKeyMessage(int slot) noexcept try {
    if (slot < 1 || slot > kHotkeySlotCount) return;
    // Any other lock action takes over from a moment's freedom.
    if (slot != 7) app_.tray.EndFreeMove();
    fisHotKey[slot - 1].HotKeyMessage();
    // Lock, unlock and pin switch the lock without the toggle: the move watch follows suit.
    app_.tray.WatchTarget();
} catch (...) {
    app_.HandlerFailed();
}

void HotForm::EndPin() {
    LockState& s = app_.state;
    if (!s.PinActive) return;
    app_.clip.release();
    s.PinActive = false;
}

void HotForm::fisHotKey1HotKey() {
    EndPin();
    app_.tray.LockKurzorClick();
}

void HotForm::fisHotKey2HotKey() {
    EndPin();
    // A second press while the grab is up would open a grab inside the grab and then toggle
    // the lock twice; the grab on screen is the one the user answers.
    if (app_.ui.isVisible(WindowId::Grab)) return;
    app_.tray.SelectareaLock1Click();
}

void HotForm::fisHotKey3HotKey() {
    TrayForm& tray = app_.tray;
    EndPin();
    tray.EndMonitorLock();
    std::optional<int> mode = app_.main.CurrentMode();
    if (!mode) {
        tray.LockKurzor = false;
        app_.clip.release();
        return;
    }
    tray.setTooltip(ModeName(*mode) + " [ Lock ]");
    tray.LockKurzor = true;
    tray.Timer1.setEnabled(true);
    if (tray.SelectArea) app_.state.OverlayActive = true;
    try {
        tray.RisiKvadrat();
    } catch (...) {
        // The lock stays on without the overlay.
    }
}

void HotForm::fisHotKey4HotKey() {
    TrayForm& tray = app_.tray;
    EndPin();
    tray.EndMonitorLock();
    app_.ui.hide(WindowId::Trans);
    app_.ui.hide(WindowId::Close);
    std::optional<int> mode = app_.main.CurrentMode();
    tray.LockKurzor = false;
    app_.clip.release();
    if (!mode) return;
    tray.setTooltip(ModeName(*mode) + " [ Unlock ]");
    tray.Timer1.setEnabled(false);
}

void HotForm::fisHotKey5HotKey() {
    LockState& s = app_.state;
    Desktop& desk = app_.desktop;
    if (s.PinActive) {
        app_.ui.hide(WindowId::Trans);
        app_.clip.release();
        s.PinActive = false;
        // Freed before the pin's first tick, the timer would still run that tick and clip a
        // monitor or window mode with the lock off, leaving the pointer confined.
        if (!app_.tray.LockKurzor) app_.tray.Timer1.setEnabled(false);
        return;
    }
    app_.tray.LockKurzor = false;
    app_.tray.EndMonitorLock();
    app_.clip.release();
    app_.ui.hide(WindowId::Trans);
    s.PinPoint = desk.cursorPos();
    s.PinActive = true;
    app_.clip.apply(Rect{s.PinPoint.x, s.PinPoint.y, s.PinPoint.x + 1, s.PinPoint.y + 1});
    app_.tray.Timer1.setEnabled(true);
}

void HotForm::fisHotKey6HotKey() {
    TrayForm& tray = app_.tray;
    Desktop& desk = app_.desktop;
    EndPin();
    if (tray.MonitorLock) {
        tray.FreeFromMonitorLock();
        return;
    }
    std::string device = desk.monitorDeviceAt(desk.cursorPos());
    if (device.empty()) return;
    // Any lock on before is replaced; the mode boxes stay as the user chose them.
    tray.MonitorLock = device;
    tray.LockKurzor = true;
    app_.ui.hide(WindowId::Trans);
    tray.setTooltip(std::string(kCurrentMonitorName) + " [Locked]");
    tray.Timer1.setEnabled(true);
}

void HotForm::fisHotKey7HotKey() {
    app_.tray.StartFreeMove(static_cast<uint8_t>(fisHotKey[6].Key() & 0xFF));
}

void HotForm::fisHotKey8HotKey() { app_.tray.PointerToMonitor(+1); }

void HotForm::fisHotKey9HotKey() { app_.tray.PointerToMonitor(-1); }

}  // namespace zorvane
