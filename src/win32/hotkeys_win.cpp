/*
 * Registers system-wide hotkeys by slot, names keys in the current keyboard layout and converts
 * shortcuts to and from the hotkey control's format. Each slot has its own message-only window, so
 * a WM_HOTKEY identifies its slot by the window it reaches, and onHotKey is called with that
 * number. Shortcuts carry the virtual key in the low byte and the modifiers as bits above it.
 */
#include "hotkeys_win.h"

#include <commctrl.h>

#include "text.h"
#include "window.h"

#ifndef MAPVK_VK_TO_VSC_EX
#define MAPVK_VK_TO_VSC_EX 4
#endif

namespace zorvane::win {

class WinHotkeys::SlotWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfisHotKey";

    SlotWindow(WinHotkeys& owner, int slot) : owner_(owner), slot_(slot) {
        Register(kClassName);
        Create(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    }
    // Runs before the base class is destroyed, while hwnd() can still be used to unregister.
    ~SlotWindow() override { Release(); }

    // The old hotkey goes first, so a failed claim leaves the slot with none. Ctrl+Shift+A has
    // 0x41 in its low byte and registers with MOD_CONTROL | MOD_SHIFT. Id 0 serves every slot
    // because ids are separate per window.
    bool Claim(uint16_t shortCut) {
        Release();
        UINT modifiers = 0;
        if (shortCut & kShiftBit) modifiers |= MOD_SHIFT;
        if (shortCut & kCtrlBit) modifiers |= MOD_CONTROL;
        if (shortCut & kAltBit) modifiers |= MOD_ALT;
        registered_ = hwnd() && RegisterHotKey(hwnd(), 0, modifiers, shortCut & 0xFF);
        return registered_;
    }
    void Release() {
        if (registered_) UnregisterHotKey(hwnd(), 0);
        registered_ = false;
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // The registered_ test drops a press that was still queued when the hotkey was released.
        if (msg == WM_HOTKEY && registered_ && owner_.onHotKey) owner_.onHotKey(slot_);
        return Default(msg, wp, lp);
    }

private:
    WinHotkeys& owner_;
    int slot_;
    bool registered_ = false;
};

WinHotkeys::WinHotkeys() {
    for (int i = 0; i < kHotkeySlotCount; ++i) windows_[i] = std::make_unique<SlotWindow>(*this, i + 1);
}

// Defined here, where SlotWindow is a complete type that unique_ptr can delete.
WinHotkeys::~WinHotkeys() = default;

bool WinHotkeys::registerHotKey(int slot, uint16_t shortCut) {
    if (slot < 1 || slot > kHotkeySlotCount) return false;
    return windows_[slot - 1]->Claim(shortCut);
}

void WinHotkeys::unregisterHotKey(int slot) {
    if (slot >= 1 && slot <= kHotkeySlotCount) windows_[slot - 1]->Release();
}

// The high bit means down now; the low bit, pressed since an earlier call, is masked out.
bool WinHotkeys::isKeyDown(uint8_t virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// Keys that share a scan code with another, as Left does with 4 on the numeric pad, are told apart
// by the extended flag.
bool IsExtendedKey(uint8_t vk) {
    switch (vk) {
        case VK_CANCEL:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_SNAPSHOT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_RCONTROL:
        case VK_RMENU: return true;
        default: return vk >= VK_BROWSER_BACK && vk <= VK_LAUNCH_APP2;
    }
}

namespace {

// The layout's own name for a key, empty when it has none.
class LayoutNames : public KeyNames {
public:
    explicit LayoutNames(HKL layout) : layout_(layout) {}
    std::string name(uint8_t vk) const override {
        UINT code = MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC_EX, layout_);
        if (code == 0) code = MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout_);
        if (code == 0) return {};
        // GetKeyNameTextW wants the scan code in bits 16 to 23 and the extended flag in bit 24:
        // 0xE04D becomes 0x014D0000.
        LONG key = static_cast<LONG>((code & 0xFF) << 16);
        if ((code & 0xFF00) == 0xE000 || (code & 0xFF00) == 0xE100 || IsExtendedKey(vk)) key |= 1 << 24;
        wchar_t buffer[64] = {};
        int n = GetKeyNameTextW(key, buffer, 64);
        return n > 0 ? Narrow(std::wstring(buffer, static_cast<size_t>(n))) : std::string();
    }

private:
    HKL layout_;
};

}  // namespace

std::string WinKeyNames::name(uint8_t vk) const {
    HKL current = GetKeyboardLayout(0);
    // The names are kept until the thread's keyboard layout changes, then built anew.
    if (!names_ || current != layout_) {
        layout_ = current;
        names_ = std::make_unique<DistinctKeyNames>(LayoutNames(current));
    }
    return names_->name(vk);
}

TShortCut FromHotkeyControl(WORD value) {
    BYTE flags = HIBYTE(value);
    TShortCut key = LOBYTE(value);
    // Modifiers without a key count as no shortcut.
    if (key == 0) return 0;
    if (flags & HOTKEYF_SHIFT) key |= kShiftBit;
    if (flags & HOTKEYF_CONTROL) key |= kCtrlBit;
    if (flags & HOTKEYF_ALT) key |= kAltBit;
    return key;
}

// Inverse of FromHotkeyControl, which drops HOTKEYF_EXT; here the flag is worked out again from
// the key. Ctrl+Left gives 0x0A25: key 0x25, flags 2 + 8.
WORD ToHotkeyControl(TShortCut shortCut) {
    auto vk = static_cast<BYTE>(shortCut & 0xFF);
    if (vk == 0) return 0;
    BYTE flags = 0;
    if (shortCut & kShiftBit) flags |= HOTKEYF_SHIFT;
    if (shortCut & kCtrlBit) flags |= HOTKEYF_CONTROL;
    if (shortCut & kAltBit) flags |= HOTKEYF_ALT;
    if (IsExtendedKey(vk)) flags |= HOTKEYF_EXT;
    return MAKEWORD(vk, flags);
}

}  // namespace zorvane::win
