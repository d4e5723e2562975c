#pragma once
// TovFileDialog: a label test component; it only says hello when it starts.
// TovFileDialogCPP: the declaration of a native file dialog ("FileDialogCPP",
// entry point "OpenFileDialogCPP") that the editor does not use: it draws
// its own browser (TovFileBrowser), so the library is never loaded.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiLabel.h"

class TovFileDialog : public platform::Component {
public:
    platform::Ref<platform::UiLabel> m_Text;  // the label it stands beside; set with the scene

    void Start() override;
};

class TovFileDialogCPP {
public:
    static constexpr const char* PluginName = "FileDialogCPP";
    static constexpr const char* EntryPoint = "OpenFileDialogCPP";
    // The native entry point's shape: no arguments, a pointer-sized result.
    using OpenFileDialogCPP = intptr_t (*)();
};
