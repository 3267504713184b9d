/*
 * Forwards the game's calls to the page's JavaScript object, in Emscripten builds only.
 * Module.sidewaysPage must exist before the first call, as nothing here checks for it.
 */
#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <array>

// clang-format off
EM_JS(int, sideways_css_width, (), { return Module.sidewaysPage.cssWidth(); });
EM_JS(int, sideways_css_height, (), { return Module.sidewaysPage.cssHeight(); });
EM_JS(void, sideways_flush_data, (), { Module.sidewaysPage.flushData(); });
// Returns 0 and leaves the buffer alone when there is no trouble. stringToUTF8 writes at most size
// bytes with the closing zero included, so a long text is cut short.
EM_JS(int, sideways_data_trouble, (char* buffer, int size), {
    const trouble = Module.sidewaysPage.dataTrouble();
    if (!trouble) return 0;
    stringToUTF8(trouble, buffer, size);
    return 1;
});
EM_JS(void, sideways_show_error, (const char* message), {
    Module.sidewaysPage.showError(UTF8ToString(message));
});
EM_JS(void, sideways_frame_drawn, (), { Module.sidewaysPage.frameDrawn(); });
// clang-format on

namespace engine {

int WebPage::cssWidth() {
    return sideways_css_width();
}
int WebPage::cssHeight() {
    return sideways_css_height();
}
void WebPage::flushData() {
    sideways_flush_data();
}

std::optional<std::string> WebPage::dataTrouble() {
    // The text is copied into a string before this stack buffer goes away.
    std::array<char, 512> buffer{};
    if (sideways_data_trouble(buffer.data(), static_cast<int>(buffer.size())) == 0)
        return std::nullopt;
    return std::string(buffer.data());
}

void WebPage::showError(const std::string& message) {
    sideways_show_error(message.c_str());
}
void WebPage::frameDrawn() {
    sideways_frame_drawn();
}

}  // namespace engine

#endif
