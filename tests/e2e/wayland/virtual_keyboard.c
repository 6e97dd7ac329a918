/* One keyboard for a whole compositor session: reads lines from stdin and
 * sends them through the virtual-keyboard protocol.
 *
 *   key NAME            press and release the key of xkb keysym NAME
 *   key ctrl+alt+NAME   the same with ctrl, alt or shift held around it
 *
 * A keysym found only on a key's second level (question, plus) gets shift
 * added, as xdotool does on X. Prints "ready" once the keyboard exists with
 * its keymap, "ok" after each line has reached the compositor, and a line
 * saying what was wrong with one it could not send. Exits at the end of
 * input, 1 on an error of the connection.
 *
 * The keyboard lives as long as the session, so the compositor's seat never
 * changes keyboards or keymaps under a client between keys. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "client.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

static struct zwp_virtual_keyboard_manager_v1* manager;
static struct wl_seat* seat;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

/* The evdev code of the key that gives `sym` at the lowest level of the first
 * layout, -1 if none does; *level says which level that is. */
static int evdev_code(struct xkb_keymap* keymap, xkb_keysym_t sym, xkb_level_index_t* level) {
    int best = -1;
    xkb_level_index_t best_level = 0;
    for (xkb_keycode_t kc = xkb_keymap_min_keycode(keymap); kc <= xkb_keymap_max_keycode(keymap);
         ++kc) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, kc, 0);
        for (xkb_level_index_t l = 0; l < levels && (best < 0 || l < best_level); ++l) {
            const xkb_keysym_t* syms;
            const int n = xkb_keymap_key_get_syms_by_level(keymap, kc, 0, l, &syms);
            if (n == 1 && syms[0] == sym) {
                /* Evdev codes are xkb's less the 8 that X reserves. */
                best = (int)kc - 8;
                best_level = l;
                break;
            }
        }
    }
    *level = best_level;
    return best;
}

struct modifier {
    const char* name;     /* as the caller spells it */
    const char* keysym;   /* the key held for it */
    const char* xkb_name; /* its modifier in the keymap */
    int code;
    uint32_t mask;
};

static struct modifier modifiers[] = {
    {"ctrl", "Control_L", XKB_MOD_NAME_CTRL, -1, 0},
    {"alt", "Alt_L", XKB_MOD_NAME_ALT, -1, 0},
    {"shift", "Shift_L", XKB_MOD_NAME_SHIFT, -1, 0},
};
enum { kModifiers = sizeof modifiers / sizeof modifiers[0], kShift = 2 };

static struct modifier* modifier_named(const char* name, size_t len) {
    for (int i = 0; i < kModifiers; ++i)
        if (strlen(modifiers[i].name) == len && strncmp(modifiers[i].name, name, len) == 0)
            return &modifiers[i];
    return NULL;
}

/* Holds the modifiers of `held` (bits of `modifiers`) down or lets them go,
 * in order, each key followed by the modifier state it makes: the protocol
 * leaves that state to the client. */
static void hold(struct zwp_virtual_keyboard_v1* keyboard, unsigned held, int down) {
    uint32_t mask = 0;
    for (int i = 0; i < kModifiers; ++i)
        if (held & (1u << i)) mask |= modifiers[i].mask;
    uint32_t now = down ? 0 : mask;
    for (int j = 0; j < kModifiers; ++j) {
        const int i = down ? j : kModifiers - 1 - j;
        if (!(held & (1u << i))) continue;
        zwp_virtual_keyboard_v1_key(
            keyboard, now_ms(), (uint32_t)modifiers[i].code,
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        now = down ? now | modifiers[i].mask : now & ~modifiers[i].mask;
        zwp_virtual_keyboard_v1_modifiers(keyboard, now, 0, 0, 0);
    }
}

/* How long a chord's modifiers stay down after its key, as a hand keeps them.
 * Qt on Wayland matches a shortcut against the modifier state it has when it
 * handles the key, after it has read what came with it: modifiers let go in
 * the same batch would already be up by then. */
static const struct timespec kChordHold = {0, 150 * 1000 * 1000};

/* Sends "ctrl+alt+NAME"; NULL if sent, else what is wrong with it. */
static const char* send_chord(struct wl_display* display, struct zwp_virtual_keyboard_v1* keyboard,
                              struct xkb_keymap* keymap, const char* chord) {
    unsigned held = 0;
    const char* name = chord;
    for (const char* plus; (plus = strchr(name, '+')) && plus[1] != '\0'; name = plus + 1) {
        const struct modifier* m = modifier_named(name, (size_t)(plus - name));
        if (!m) return "unknown modifier";
        held |= 1u << (m - modifiers);
    }
    const xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (sym == XKB_KEY_NoSymbol) return "unknown keysym";
    xkb_level_index_t level;
    const int code = evdev_code(keymap, sym, &level);
    if (code < 0) return "keysym on no key";
    if (level == 1)
        held |= 1u << kShift;
    else if (level > 1)
        return "keysym beyond the shift level";
    hold(keyboard, held, 1);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), (uint32_t)code, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (held) {
        wl_display_roundtrip(display);
        nanosleep(&kChordHold, NULL);
    }
    hold(keyboard, held, 0);
    return NULL;
}

/* The keymap as text in a memory file, for the compositor to map. */
static int keymap_file(struct xkb_keymap* keymap, uint32_t* size) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return -1;
    /* With its terminating NUL, which the compositor's parser reads up to. */
    const size_t len = strlen(text) + 1;
    const int fd = memfd_create("vuvoza-keymap", MFD_CLOEXEC);
    size_t done = 0;
    while (fd >= 0 && done < len) {
        const ssize_t n = write(fd, text + done, len - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    free(text);
    if (fd < 0 || done < len) {
        if (fd >= 0) close(fd);
        return -1;
    }
    *size = (uint32_t)len;
    return fd;
}

int main(void) {
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context) return 1;
    /* No environment names: the layout is the same whatever the caller's
     * XKB_DEFAULT_* say. */
    const struct xkb_rule_names names = {.rules = "evdev", .model = "pc105", .layout = "us"};
    struct xkb_keymap* keymap =
        xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        fprintf(stderr, "virtual_keyboard: no US keymap (is xkb-data installed?)\n");
        return 1;
    }
    for (int i = 0; i < kModifiers; ++i) {
        xkb_level_index_t level;
        modifiers[i].code =
            evdev_code(keymap, xkb_keysym_from_name(modifiers[i].keysym, 0), &level);
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, modifiers[i].xkb_name);
        if (modifiers[i].code < 0 || index == XKB_MOD_INVALID) return 1;
        modifiers[i].mask = 1u << index;
    }

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) return 1;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager || !seat) {
        fprintf(stderr, "virtual_keyboard: the compositor offers no virtual keyboards\n");
        return 1;
    }
    struct zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    uint32_t size;
    const int fd = keymap_file(keymap, &size);
    if (fd < 0) return 1;
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
    if (wl_display_roundtrip(display) < 0) return 1;
    close(fd);
    puts("ready");
    fflush(stdout);

    char line[256], verb[16], chord[128];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = '\0';
        const char* wrong = "unknown command";
        if (sscanf(line, "%15s %127s", verb, chord) == 2 && strcmp(verb, "key") == 0)
            wrong = send_chord(display, keyboard, keymap, chord);
        if (wl_display_roundtrip(display) < 0) return 1;
        if (wrong)
            printf("error: %s: %s\n", wrong, line);
        else
            puts("ok");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 0;
}
