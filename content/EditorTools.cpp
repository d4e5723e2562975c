#include "content/EditorTools.h"

#include <memory>

#include "camera/TovCamera.h"
#include "editor/TovEditorManager.h"
#include "editor/TovFileBrowser.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIFolding.h"
#include "grid/TovGrid.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace content {
namespace {

std::shared_ptr<platform::Material> SelectedBoxMaterial() {
    static auto material = [] {
        auto m = std::make_shared<platform::Material>();
        m->name = "SelectedBox";
        m->mainColor = {0.45f, 0.95f, 1.0f, 1};
        m->emission = {0.35f, 0.8f, 0.9f, 1};
        m->unlit = true;
        return m;
    }();
    return material;
}

}  // namespace

// A glowing wire cage round one cell: twelve thin bars of a box one cell
// wide, from the floor to above the tallest block, centred 0.4 up.
void RegisterSelectedBoxTemplate(platform::Engine& engine) {
    engine.RegisterTemplate(TovInput_Select::kSelectedBoxPath, [](platform::Engine& e) {
        platform::GameObject* root = e.CreateObject("SelectedBox");
        constexpr float half = 0.5f, low = -0.4f, high = 0.45f, bar = 0.045f;
        auto addBar = [&](platform::Vector3 centre, platform::Vector3 size) {
            platform::GameObject* piece = e.CreateObject("Bar", root);
            auto* renderer = piece->AddComponent<platform::MeshRenderer>();
            renderer->mesh = platform::Primitives::Cube();
            renderer->SetSharedMaterial(SelectedBoxMaterial());
            piece->transform().localPosition = centre;
            piece->transform().localScale = size;
        };
        const float midY = (low + high) * 0.5f, height = high - low;
        for (float x : {-half, half})
            for (float z : {-half, half}) addBar({x, midY, z}, {bar, height, bar});
        for (float y : {low, high}) {
            for (float z : {-half, half}) addBar({0, y, z}, {2 * half + bar, bar, bar});
            for (float x : {-half, half}) addBar({x, y, 0}, {bar, bar, 2 * half + bar});
        }
        return root;
    });
}

void BuildEditorTools(platform::Engine& engine, TovGrid* grid, TovCamera* camera, TovUserInput* userInput,
                      TovEditorManager* editor) {
    platform::GameObject* gizmos = engine.CreateObject("SelectedGizmos");
    platform::GameObject* barObject = engine.CreateObject("EditorTopUI");
    auto* browser = barObject->AddComponent<TovFileBrowser>();
    auto* bar = barObject->AddComponent<TovTopUI>();
    bar->m_UserInput = userInput;
    bar->m_FileBrowser = browser;
    bar->Grid = grid;
    bar->m_Camera = camera;
    if (userInput) {
        if (auto* create = userInput->gameObject().GetComponent<TovInput_Create>()) create->m_TopUI = bar;
        if (auto* select = userInput->gameObject().GetComponent<TovInput_Select>()) select->m_Anchor_Gizmos = gizmos;
    }
    // The command bar is the editor's top panel: shown in editor mode only.
    TovUIFolding* top = BuildCommandBar(engine, *bar);
    if (editor) {
        editor->UserInput = userInput;
        editor->TopUIFold = top;
        editor->TopUI = bar;
        editor->RightUIFold = BuildEnvironmentPanel(engine, camera, *bar);
        editor->BottomUIFold = BuildStatusPanel(engine, *bar, grid);
        editor->LeftUIFold = BuildPalette(engine, userInput ? userInput->gameObject().GetComponent<TovInput_Create>() : nullptr, *bar);
    }
}

}  // namespace content
