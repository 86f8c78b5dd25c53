// placeholder
#pragma once
namespace Zelvorn {
struct UILoadScreen {
    static void ResetForTests() {}
};
} // namespace Zelvorn
