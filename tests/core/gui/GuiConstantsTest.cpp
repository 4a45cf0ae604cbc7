#include <cstdint>
#include <utility>
#include <vector>

#include "core/gui/COpacityFactorTable.h"
#include "core/gui/GuiFactoryNames.h"
#include "tests/support/Matchers.h"

namespace tavo::gui {
namespace {

TEST(OpacityFactorTable, EachFactorIsTheOpacityRaisedByOne) {
    const std::pair<int, int32_t> cases[] = {{0, 1}, {1, 258}, {127, 32640}, {128, 32897}, {254, 65279}, {255, 65537}};
    for (const auto& [opacity, factor] : cases)
        EXPECT_EQ(opacityFactorTable.at(opacity), factor) << opacity;
    for (int opacity = 0; opacity < COpacityFactorTable::kSize; ++opacity)
        EXPECT_GE(opacityFactorTable.at(opacity), opacity * 257) << opacity;
}

TEST(OpacityFactorTable, FullOpacityKeepsEveryValueAndNoneClearsIt) {
    for (uint32_t value = 0; value <= 0xFFFF; ++value) {
        ASSERT_EQ(value * static_cast<uint32_t>(opacityFactorTable.at(255)) >> 16, value);
        ASSERT_EQ(value * static_cast<uint32_t>(opacityFactorTable.at(0)) >> 16, 0u);
    }
    // Against the exact quotient, blending never comes out low, and at most one above.
    int wrong = 0;
    for (int opacity = 0; opacity < COpacityFactorTable::kSize; ++opacity) {
        for (uint32_t value = 0; value <= 0xFFFF; ++value) {
            const uint32_t blended = value * static_cast<uint32_t>(opacityFactorTable.at(opacity)) >> 16;
            const uint32_t exact = value * static_cast<uint32_t>(opacity) / 255;
            wrong += blended < exact || blended > exact + 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(GuiFactoryNames, TheyAreTheNamesOfTheFactories) {
    using namespace guiFactoryNames;
    const std::vector<std::pair<const String*, const char*>> names = {
        {&messageBoxFactory, "tavo.gui.MessageBoxFactory"},
        {&folderDialogFactory, "tavo.gui.FolderDialogFactory"},
        {&fileDialogFactory, "tavo.gui.FileDialogFactory"},
        {&coreFrameWindowFactory, "tavo.gui.CoreFrameWindowFactory"},
        {&coreModalFrameWindowFactory, "tavo.gui.CoreModalFrameWindowFactory"},
        {&coreButtonFactory, "tavo.gui.CoreButtonFactory"},
        {&coreImageButtonFactory, "tavo.gui.CoreImageButtonFactory"},
        {&coreTextFieldFactory, "tavo.gui.CoreTextFieldFactory"},
        {&coreTextAreaFactory, "tavo.gui.CoreTextAreaFactory"},
        {&coreEditFieldFactory, "tavo.gui.CoreEditFieldFactory"},
        {&coreEditAreaFactory, "tavo.gui.CoreEditAreaFactory"},
        {&coreCanvasWindowFactory, "tavo.gui.CoreCanvasWindowFactory"},
        {&coreImageDisplayFactory, "tavo.gui.CoreImageDisplayFactory"},
        {&coreTableViewFactory, "tavo.gui.CoreTableViewFactory"},
        {&coreCheckTableViewFactory, "tavo.gui.CoreCheckTableViewFactory"},
        {&coreCheckBoxFactory, "tavo.gui.CoreCheckBoxFactory"},
        {&coreScrollPanelFactory, "tavo.gui.CoreScrollPanelFactory"},
        {&coreScrollContentPanelFactory, "tavo.gui.CoreScrollContentPanelFactory"},
        {&coreScrollTopPanelFactory, "tavo.gui.CoreScrollTopPanelFactory"},
        {&coreDropListFactory, "tavo.gui.CoreDropListFactory"},
        {&coreProgressBarFactory, "tavo.gui.CoreProgressBarFactory"},
        {&coreSliderBarFactory, "tavo.gui.CoreSliderBarFactory"},
        {&coreDateTimePickerFactory, "tavo.gui.CoreDateTimePickerFactory"},
        {&coreMenuItemFactory, "tavo.gui.CoreMenuItemFactory"},
        {&coreMenuSeparatorFactory, "tavo.gui.CoreMenuSeparatorFactory"},
        {&coreSubMenuFactory, "tavo.gui.CoreSubMenuFactory"},
        {&corePopupMenuFactory, "tavo.gui.CorePopupMenuFactory"},
        {&coreWindowMenuFactory, "tavo.gui.CoreWindowMenuFactory"},
        {&coreSelectFieldFactory, "tavo.gui.CoreSelectFieldFactory"},
        {&coreTabViewFactory, "tavo.gui.CoreTabViewFactory"},
    };
    for (const auto& [name, text] : names)
        EXPECT_EQ(*name, text);
}

} // namespace
} // namespace tavo::gui
