#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "core/app.h"
#include "handles.h"
#include "widgets.h"
#include "window.h"

namespace zorvane::win {

// The window picker: a title strip, the list of window cards and a bottom bar with "Close".
// Every card is a child window of its own, with its title, path and state as static texts.
class PickerWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TFselectWindow";

    PickerWindow(App& app, HWND owner);
    ~PickerWindow() override;

    // Shows the picker over its disabled owner until the model closes it; the modal result.
    int Run();
    // Shows what the model holds: the cards, the list area, the bottom bar, the scroll position.
    void Refresh();

    // What a card hands on to the model.
    void CardPicked(int number, CardPart part);
    void CardButton(int number, bool highlight);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    class Card;

    int px(int v) const { return Scale(dpi_, Dip{v}); }
    void Paint(HDC dc, const RECT& area) override;
    void RebuildCards();
    void PlaceCards();
    void Wheel(int delta);

    App& app_;
    int dpi_ = 96;
    bool activationPending_ = false;
    WheelNotches wheel_;
    UniqueFont font_, boldFont_;
    UniqueBrush panelBrush_, pageBrush_, silverBrush_;
    std::unique_ptr<ScrollBox> list_;
    std::vector<std::unique_ptr<Card>> cards_;
    UniqueWindow tooltip_;  // the titles' tooltips; made again with every new set of cards
    HWND close_ = nullptr;
};

// The highlight window: the desktop as it was at the click, 1:1 from the screen's origin,
// with a red frame around one window.
class HighlightWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfRisiOkno";

    HighlightWindow(App& app, HWND owner);

    void TakePicture();
    // Shown and activated; the model's activation draws the frame.
    void Show();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc, const RECT& area) override;

    App& app_;
    UniqueBitmap picture_;  // taken before each showing, freed when the window hides
    SIZE pictureSize_{};
    bool activationPending_ = false;
};

}  // namespace zorvane::win
