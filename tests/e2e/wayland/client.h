/* What the tests' small Wayland clients share: a registry listener that binds
 * through the client's own `global` and ignores globals going away (the
 * headless compositor's stay for the session), and the event time the
 * virtual-input protocols ask for. */
#ifndef VUVOZA_TESTS_WAYLAND_CLIENT_H
#define VUVOZA_TESTS_WAYLAND_CLIENT_H

#include <stdint.h>
#include <time.h>
#include <wayland-client.h>

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version);

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

#endif
