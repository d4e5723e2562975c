#pragma once
// input/: pointer input on the grid — the input mode switch and the play
// handler that turns taps into swaps and turns. What play reports upwards
// (a move made, a tap on nothing) goes out through callbacks the scene wires
// to the game flow and the menu.
// May include: platform/, units/, grid/, rules/, editor/ (the placement and
// selection handlers the switch also drives), ui/TovSoundPlayer.h.
// To add a handler: put it on the switch's object, look it up in
// TovUserInput::Awake and give it a mode.
//
// TovUserInput: the single entry point for pointer input on the grid. Every
// frame it hands the pointer to exactly one handler on its own object —
// editor placement, editor selection or play — unless the pointer is over a
// UI element or the mode is blocked (a swap or a dialog owns the screen).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/UnitTypes.h"

class TovInput_Create;
class TovInput_Select;
class TovInput_InGame;

enum class eInputMode : int32_t { eCreateUnit = 0, eSelectUnit = 1, eBlocked = 2, eInGame = 3, eMax = 4 };

const char* InputModeName(eInputMode mode);

class TovUserInput : public platform::Component {
public:
    eInputMode NowInputMode = eInputMode::eCreateUnit;
    eInputMode PrevInputMode = eInputMode::eCreateUnit;
    platform::Ref<TovInput_Create> InputCreate;
    platform::Ref<TovInput_Select> InputSelect;
    platform::Ref<TovInput_InGame> InputInGame;

    void Awake() override;
    void Update() override;

    void SetInputMode(eInputMode mode);
    // Blocks do not nest: a second Block(true) remembers eBlocked.
    void Block(bool isBlocked);
    void ResetUserInput();
    // A stage starts in play: the play handler forgets its blocks, the mode
    // becomes eInGame and the selection handler drops its selection.
    void StartPlay();
    // eCreateUnit → eSelectUnit → eBlocked → eInGame → eCreateUnit.
    void ChangeInputMode();
    void SetCreateSize(int x, int y);

    // Selection commands: only while the selection mode is active.
    void RemoveSelectedObjects();
    void RotateSelectedObject();
    void CutSelectedObject();
    void CopySelectedObject();
    void PasteSelectedObject();

    void SaveDirection(eUnitType type, eUnitDirection direction);
};
