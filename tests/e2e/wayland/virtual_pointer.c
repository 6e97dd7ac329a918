/* A pointer for a compositor that has none: reads lines from stdin and sends
 * them through the wlroots virtual-pointer protocol.
 *
 *   move X Y      the pointer to (X, Y) of a WIDTH x HEIGHT layout
 *   press N       evdev button N down (272 left, 273 right, 274 middle)
 *   release N     and up again
 *
 * Usage: virtual_pointer WIDTH HEIGHT. Prints "ready" once the device exists
 * and "ok" after each line has reached the compositor, so the caller can wait
 * for the effect. Exits at the end of input, 1 on any error. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "client.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct zwlr_virtual_pointer_manager_v1* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    const unsigned width = (unsigned)atoi(argv[1]), height = (unsigned)atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) return 1;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    if (wl_display_roundtrip(display) < 0) return 1;
    puts("ready");
    fflush(stdout);

    char line[128], verb[16];
    unsigned a, b;
    while (fgets(line, sizeof line, stdin)) {
        const int n = sscanf(line, "%15s %u %u", verb, &a, &b);
        if (n == 3 && strcmp(verb, "move") == 0)
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), a, b, width, height);
        else if (n == 2 && (strcmp(verb, "press") == 0 || strcmp(verb, "release") == 0))
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), a,
                                           verb[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
        else
            return 1;
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) return 1;
        puts("ok");
        fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
