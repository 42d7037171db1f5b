// Measures how long a window's program leaves the X server unanswered: sends it a _NET_WM_PING
// every few milliseconds, as a window manager would, and reports the longest time without a
// reply. A Qt program answers pings on its UI thread, so a gap is the UI thread busy, or waiting
// for the render thread to take its next frame.
//
// Build: cc -O2 -o window-ping-gaps scripts/window-ping-gaps.c -lX11
// Usage: window-ping-gaps WINDOW_ID SECONDS [INTERVAL_MS]
//   WINDOW_ID as xdotool prints it (decimal) or 0x...; pings for SECONDS (default interval 5 ms).
//   To see what opening a page costs: start pinging the program's window in the background, click
//   the page's sidebar item (xdotool), and read the gaps that begin after the click.
// Prints "max_gap_ms N", the five longest gaps with their start (ms since the first ping), the
// number of pings sent and answered, and when the first ping went (CLOCK_MONOTONIC, ms), to line
// the gaps up with a log. Exit 1 when no ping was answered.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Gap {
    double Start;
    double Length;
};

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW_ID SECONDS [INTERVAL_MS]\n", argv[0]);
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const double duration = atof(argv[2]) * 1000.0;
    const double interval = argc > 3 ? atof(argv[3]) : 5.0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Qt sends its answer to the root window, to the clients that listen for the root's own
    // structure changes (and to the window manager).
    XSelectInput(display, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    struct Gap longest[5] = {{0, 0}};
    const double start = NowMs();
    double nextPing = start;
    double lastReply = -1;
    long sent = 0;
    long answered = 0;
    while (NowMs() - start < duration) {
        const double now = NowMs();
        if (now >= nextPing) {
            XEvent event;
            memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)ping;
            event.xclient.data.l[1] = ++sent;
            event.xclient.data.l[2] = (long)window;
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            nextPing += interval;
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        const double wait = nextPing - NowMs();
        poll(&fd, 1, wait > 0 ? (int)wait + 1 : 0);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                (Atom)event.xclient.data.l[0] != ping || event.xclient.window != root)
                continue;
            const double at = NowMs() - start;
            ++answered;
            if (lastReply >= 0) {
                const struct Gap gap = {lastReply, at - lastReply};
                for (int i = 0; i < 5; ++i) {
                    if (gap.Length > longest[i].Length) {
                        memmove(&longest[i + 1], &longest[i], (4 - i) * sizeof gap);
                        longest[i] = gap;
                        break;
                    }
                }
            }
            lastReply = at;
        }
    }
    // A program still busy when the time is up has a gap up to the end.
    const double end = NowMs() - start;
    if (lastReply >= 0 && end - lastReply > longest[4].Length) {
        const struct Gap gap = {lastReply, end - lastReply};
        int i = 4;
        while (i > 0 && gap.Length > longest[i - 1].Length) {
            longest[i] = longest[i - 1];
            --i;
        }
        longest[i] = gap;
    }
    printf("max_gap_ms %.1f\n", longest[0].Length);
    for (int i = 0; i < 5 && longest[i].Length > 0; ++i)
        printf("gap %.1f ms at %.0f ms\n", longest[i].Length, longest[i].Start);
    printf("pings %ld answered %ld\n", sent, answered);
    printf("first_ping_monotonic_ms %.1f\n", start);
    XCloseDisplay(display);
    return answered > 0 ? 0 : 1;
}
