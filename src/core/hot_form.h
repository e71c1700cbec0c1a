#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/shortcut_text.h"
#include "core/ui.h"

namespace zorvane {

class App;

// One system-wide hotkey: keeps its combination registered and runs OnHotKey when the
// system reports it. A refused registration is silent; the component keeps its Key.
class HotKeyComponent {
public:
    HotKeyComponent(Hotkeys& system, int slot) : system_(system), slot_(slot) {}
    ~HotKeyComponent();  // released at exit
    HotKeyComponent(const HotKeyComponent&) = delete;
    HotKeyComponent& operator=(const HotKeyComponent&) = delete;

    TShortCut Key() const { return key_; }
    // A different value unregisters the old combination and registers the new one; the
    // same value again changes nothing. 0 is never registered, so it can never fire.
    void SetKey(TShortCut key);
    bool registered() const { return registered_; }

    std::function<void()> OnHotKey;
    // The system reported the combination.
    void HotKeyMessage();

private:
    Hotkeys& system_;
    int slot_;
    TShortCut key_ = 0;
    bool registered_ = false;
};

// Slots 1 to 5 are the original five; 6 to 9 came later and stay unused (and unwritten) until
// the user gives them a combination.
inline constexpr int kHotkeySlotCount = 9;
inline constexpr int kOriginalSlotCount = 5;

// The rows of the Shortcuts window, top to bottom: slot 2 sits in the fourth row. The printed
// sheet lists the slots in the same order, each with its own wording.
struct HotkeyRow {
    int slot;
    const char* label;
    const char* sheetText;  // after the key's name on the sheet
};
inline constexpr HotkeyRow kHotkeyRows[] = {
    {1, "Lock / Unlock Cursor", " : Lock / Unlock Cursor "},
    {3, "Lock Cursor", " : Lock Cursor "},
    {4, "Unlock Cursor", " : Unlock Cursor "},
    {2, "Select area and Lock ", " : Select area and Lock  "},
    {5, "Lock/Unlock Cursor to Current Position ", " : Lock/Unlock Cursor to Current Position  "},
    {6, "Lock Cursor to Current Monitor", " : Lock Cursor to Current Monitor "},
    {7, "Move freely while held", " : Move freely while held "},
    {8, "Pointer to next monitor", " : Pointer to next monitor "},
    {9, "Pointer to previous monitor", " : Pointer to previous monitor "},
};

inline constexpr int kSheetFontPoints = 12;
inline constexpr const char* kSheetDocumentName = "Zorvane - ShortCuts";

// The Shortcuts window: the hotkey slots, their storage in the Hotkey file, their actions and
// the printed sheet. Slot n is index n - 1 of the arrays.
class HotForm {
public:
    explicit HotForm(App& app) noexcept;

    // What the entry controls HotKey1..HotKey9 hold; they differ from the registered
    // shortcuts while the user edits.
    std::array<TShortCut, kHotkeySlotCount> HotKey{};
    // fisHotKey1..fisHotKey9: the registered shortcuts.
    std::array<HotKeyComponent, kHotkeySlotCount> fisHotKey;
    // The sheet's lines, as last printed.
    std::vector<std::string> Memo1;
    int modalResult = kModalNone;

    void FormCreate() { loadSettings(); }
    void FormActivate() noexcept;
    void loadSettings();
    void xig1Click() noexcept;       // "OK"
    void XiButton7Click();  // applies the entries and writes the Hotkey file
    void XiButton4Click() noexcept;  // "Cancel"
    void CloseBox() noexcept { XiButton4Click(); }
    void xiPrintClick() noexcept;    // "Print Shortcuts"
    void PrintStrings(const std::vector<std::string>& lines);

    void fisHotKey1HotKey();  // toggle the lock
    void fisHotKey2HotKey();  // select an area and lock
    void fisHotKey3HotKey();  // lock
    void fisHotKey4HotKey();  // unlock
    void fisHotKey5HotKey();  // pin the pointer, or free it
    void fisHotKey6HotKey();  // hold the pointer on the monitor it is on, or free it
    void fisHotKey7HotKey();  // let the pointer out of any lock while the key is held
    void fisHotKey8HotKey();  // the pointer (and a lock on a monitor) to the next monitor
    void fisHotKey9HotKey();  // ... to the previous one

    // The system reported the combination of a slot.
    void HotKeyMessage(int slot) noexcept;
    // The text of the shortcut registered for a slot.
    std::string RegisteredText(int slot) const;

    // Slot 6 or 7 holds a combination: the sheet lists them too.
    bool LaterSlotsInUse() const;

private:
    void EndPin();
    App& app_;
};

}  // namespace zorvane
