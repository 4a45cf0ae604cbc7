#pragma once

#include "core/text/String.h"

// The names under which a GUI component layer finds its factories. This library defines them for such a layer and
// reads none of them itself. They live from the loading of the module to its unloading.
namespace tavo::gui::guiFactoryNames {

extern const String messageBoxFactory;
extern const String folderDialogFactory;
extern const String fileDialogFactory;
extern const String coreFrameWindowFactory;
extern const String coreModalFrameWindowFactory;
extern const String coreButtonFactory;
extern const String coreImageButtonFactory;
extern const String coreTextFieldFactory;
extern const String coreTextAreaFactory;
extern const String coreEditFieldFactory;
extern const String coreEditAreaFactory;
extern const String coreCanvasWindowFactory;
extern const String coreImageDisplayFactory;
extern const String coreTableViewFactory;
extern const String coreCheckTableViewFactory;
extern const String coreCheckBoxFactory;
extern const String coreScrollPanelFactory;
extern const String coreScrollContentPanelFactory;
extern const String coreScrollTopPanelFactory;
extern const String coreDropListFactory;
extern const String coreProgressBarFactory;
extern const String coreSliderBarFactory;
extern const String coreDateTimePickerFactory;
extern const String coreMenuItemFactory;
extern const String coreMenuSeparatorFactory;
extern const String coreSubMenuFactory;
extern const String corePopupMenuFactory;
extern const String coreWindowMenuFactory;
extern const String coreSelectFieldFactory;
extern const String coreTabViewFactory;

} // namespace tavo::gui::guiFactoryNames
