// Browser entry point. The page's script calls it once the packed resources
// are unpacked at /resources; it returns at once, and the browser then runs
// one step of the game at each of the display's frames.
#include "app/AppDelegate.h"

int main() {
    // The browser steps the game after main has returned: the application
    // lives as long as the page.
    static AppDelegate app;
    return app.run();
}
