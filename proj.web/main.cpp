// Browser entry point. The page's script calls it once the packed resources
// are unpacked at /resources and the player's folder is loaded from the
// site's storage; it returns at once, and the browser then runs one step of
// the game at each of the display's frames.
#include "app/AppDelegate.h"

int main() {
    AppDelegate::Options options;
    // The player's record, kept as on the desktop in the per-user folder,
    // which the page keeps in the site's storage across visits.
    options.dataDir = cocos2d::FileUtils::getInstance()->getWritablePath();
    if (options.dataDir.empty()) cocos2d::log("main: this browser gives the game no folder; nothing is kept");
    // The browser steps the game after main has returned: the application
    // lives as long as the page.
    static AppDelegate app(options);
    return app.run();
}
