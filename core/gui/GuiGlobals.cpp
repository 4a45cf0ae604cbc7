#include "core/gui/COpacityFactorTable.h"
#include "core/gui/GuiFactoryNames.h"

// The names and the table share this file, so that the table is made after the names and destroyed before them.
namespace tavo::gui {

namespace guiFactoryNames {

const String messageBoxFactory(L"tavo.gui.MessageBoxFactory");
const String folderDialogFactory(L"tavo.gui.FolderDialogFactory");
const String fileDialogFactory(L"tavo.gui.FileDialogFactory");
const String coreFrameWindowFactory(L"tavo.gui.CoreFrameWindowFactory");
const String coreModalFrameWindowFactory(L"tavo.gui.CoreModalFrameWindowFactory");
const String coreButtonFactory(L"tavo.gui.CoreButtonFactory");
const String coreImageButtonFactory(L"tavo.gui.CoreImageButtonFactory");
const String coreTextFieldFactory(L"tavo.gui.CoreTextFieldFactory");
const String coreTextAreaFactory(L"tavo.gui.CoreTextAreaFactory");
const String coreEditFieldFactory(L"tavo.gui.CoreEditFieldFactory");
const String coreEditAreaFactory(L"tavo.gui.CoreEditAreaFactory");
const String coreCanvasWindowFactory(L"tavo.gui.CoreCanvasWindowFactory");
const String coreImageDisplayFactory(L"tavo.gui.CoreImageDisplayFactory");
const String coreTableViewFactory(L"tavo.gui.CoreTableViewFactory");
const String coreCheckTableViewFactory(L"tavo.gui.CoreCheckTableViewFactory");
const String coreCheckBoxFactory(L"tavo.gui.CoreCheckBoxFactory");
const String coreScrollPanelFactory(L"tavo.gui.CoreScrollPanelFactory");
const String coreScrollContentPanelFactory(L"tavo.gui.CoreScrollContentPanelFactory");
const String coreScrollTopPanelFactory(L"tavo.gui.CoreScrollTopPanelFactory");
const String coreDropListFactory(L"tavo.gui.CoreDropListFactory");
const String coreProgressBarFactory(L"tavo.gui.CoreProgressBarFactory");
const String coreSliderBarFactory(L"tavo.gui.CoreSliderBarFactory");
const String coreDateTimePickerFactory(L"tavo.gui.CoreDateTimePickerFactory");
const String coreMenuItemFactory(L"tavo.gui.CoreMenuItemFactory");
const String coreMenuSeparatorFactory(L"tavo.gui.CoreMenuSeparatorFactory");
const String coreSubMenuFactory(L"tavo.gui.CoreSubMenuFactory");
const String corePopupMenuFactory(L"tavo.gui.CorePopupMenuFactory");
const String coreWindowMenuFactory(L"tavo.gui.CoreWindowMenuFactory");
const String coreSelectFieldFactory(L"tavo.gui.CoreSelectFieldFactory");
const String coreTabViewFactory(L"tavo.gui.CoreTabViewFactory");

} // namespace guiFactoryNames

const COpacityFactorTable opacityFactorTable;

} // namespace tavo::gui
