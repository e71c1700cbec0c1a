/*
 * Ties the release of Win32 handles to C++ scope. UniqueHandle holds one handle and asks its
 * traits which value means "none" and which call releases it, so a new kind of handle needs just a
 * traits struct and an alias. WindowDc and Selected cover the two cases where release needs a
 * second value: the window a DC came from, and the object that was selected before.
 */
#pragma once
#include <windows.h>

#include <utility>

namespace zorvane::win {

// One owner for every kind of handle: move-only, released exactly once.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    Handle get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    // Gives the handle up without closing it; the caller must now release it.
    Handle release() { return std::exchange(h_, Traits::invalid()); }
    // Closes the old handle before taking the new one, so h must not be the handle already held:
    // it would be closed and then kept.
    void reset(Handle h = Traits::invalid()) {
        if (h_ != Traits::invalid()) Traits::close(h_);
        h_ = h;
    }

private:
    Handle h_ = Traits::invalid();
};

struct KernelTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseHandle(h); }
};
// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null; under KernelTraits a failed
// open would count as a handle.
struct FileTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};
struct KeyTraits {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { RegCloseKey(h); }
};
// For icons the program created; shared ones from LoadIconW must not be destroyed.
struct IconTraits {
    using Handle = HICON;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyIcon(h); }
};
struct MenuTraits {
    using Handle = HMENU;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyMenu(h); }
};
// The object must be out of every DC before this runs, so declare a Selected after the handle it
// selects.
template <typename T>
struct GdiTraits {
    using Handle = T;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteDC(h); }
};

// DestroyWindow works just on the thread that created the window, so the owner must be destroyed
// there too.
struct WindowTraits {
    using Handle = HWND;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyWindow(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelTraits>;
using UniqueFile = UniqueHandle<FileTraits>;
using UniqueKey = UniqueHandle<KeyTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueBitmap = UniqueHandle<GdiTraits<HBITMAP>>;
using UniqueFont = UniqueHandle<GdiTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiTraits<HPEN>>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
// A window no object of ours wraps, such as a tooltip control.
using UniqueWindow = UniqueHandle<WindowTraits>;

// GetDC / ReleaseDC, which must be given back to the same window.
class WindowDc {
public:
    // A null window gives the DC of the whole screen, and ReleaseDC takes the same null back.
    explicit WindowDc(HWND w, bool wholeWindow = false) : w_(w), dc_(wholeWindow ? GetWindowDC(w) : GetDC(w)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(w_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND w_;
    HDC dc_;
};

// SelectObject undone at scope end.
class Selected {
public:
    // Must end before the DC does, as the destructor selects the old object back into it.
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace zorvane::win
