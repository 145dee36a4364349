/* Another program on the X display, for the view's clipboard tests: it
 * pastes from the CLIPBOARD selection in one target, or owns the selection
 * and offers a file's bytes in one target, as any desktop program does.
 *
 *   clipboard_peer paste <target> <output file>
 *       writes what the owner answers; exit 0, 2 when refused, 3 on timeout
 *   clipboard_peer offer <target> <input file> <seconds>
 *       owns CLIPBOARD, answers TARGETS and <target> until one paste of
 *       <target> was served or the time is up; exit 0 when served, 3 if not
 *   clipboard_peer drag <uri-list file> <x> <y> <seconds>
 *       shows a 60 x 60 window at x, y; a drag started on it with the left
 *       button offers the URI list by XDND to the window under the pointer,
 *       as a file manager does; exit 0 when the target finished the drop, 2
 *       when it was released where nothing took it, 3 on timeout
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Plays the other side of a clipboard paste, a clipboard copy or a file drag, as one short-lived X
   client. The first argument picks the role, and each role is a loop over NextEvent with a single
   deadline for the whole exchange; its return value becomes the exit status. Besides the codes
   listed above, 4 means a file could not be opened or read, 5 wrong arguments and 6 no display.
   Time comes from the monotonic clock, so setting the system clock does not move a deadline. */
static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/* The next event, or 0 when none came before the deadline. */
static int NextEvent(Display* d, XEvent* event, double deadline)
{
    struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
    /* XPending comes first because events Xlib has already read no longer show on the socket, and
       poll would sleep past them. It also flushes pending requests. The deadline counts only while
       the queue is empty, so an event already waiting is still delivered late. */
    while (!XPending(d)) {
        if (Now() > deadline) return 0;
        /* The short wait of 20 ms bounds how far a call can overrun its deadline. */
        poll(&fd, 1, 20);
    }
    XNextEvent(d, event);
    return 1;
}

/* Asks the owner to convert CLIPBOARD to the target and leave the result in a property of w, then
   copies that property to the file. The 10 second deadline covers the whole transfer, including
   all pieces of a large one. */
static int Paste(Display* d, Window w, const char* targetName, const char* output)
{
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom target = XInternAtom(d, targetName, False);
    const Atom property = XInternAtom(d, "PEER_PASTE", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    /* Must come before the request: the pieces of a large transfer are announced by property
       events, and a late selection could miss the first. */
    XSelectInput(d, w, PropertyChangeMask);
    XConvertSelection(d, clipboard, target, property, w, CurrentTime);
    XFlush(d);
    const double deadline = Now() + 10;
    XEvent event;
    for (;;) {
        if (!NextEvent(d, &event, deadline)) return 3;
        if (event.type == SelectionNotify) break;
    }
    /* None means that the owner refused the target or that nobody owns the clipboard. The output
       file is not created in that case. */
    if (event.xselection.property == None) return 2;
    FILE* out = fopen(output, "wb");
    if (!out) return 4;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    /* The length counts 32-bit units, so up to 64 MiB are read at once. Passing True deletes the
       property after a complete read, which for an INCR answer is the signal to start sending. */
    XGetWindowProperty(d, w, property, 0, 1 << 24, True, AnyPropertyType, &actual, &format, &count, &after, &data);
    if (actual == incr) {
        /* Large data comes in pieces, each announced by a new property value. */
        if (data) XFree(data);
        for (;;) {
            if (!NextEvent(d, &event, deadline)) {
                fclose(out);
                return 3;
            }
            /* Our own deletes raise property events too, and they carry no data. The event for the
               INCR marker itself came before SelectionNotify and was dropped by the loop above;
               taken as a piece, it would end the transfer at once. */
            if (event.type != PropertyNotify || event.xproperty.atom != property ||
                event.xproperty.state != PropertyNewValue)
                continue;
            data = NULL;
            /* Reading with delete also asks the owner for the next piece. */
            XGetWindowProperty(d, w, property, 0, 1 << 24, True, AnyPropertyType, &actual, &format, &count, &after,
                               &data);
            const size_t bytes = data ? count * (size_t)(format / 8) : 0;
            if (bytes) fwrite(data, 1, bytes, out);
            if (data) XFree(data);
            /* An empty piece is how the owner marks the end of an INCR transfer. */
            if (bytes == 0) break;
        }
    } else {
        if (data) fwrite(data, 1, count * (size_t)(format / 8), out);
        if (data) XFree(data);
    }
    fclose(out);
    return 0;
}

/* Reads the whole file before taking the clipboard, so a request can be answered as soon as it
   arrives. Requests for TARGETS may come any number of times; only a request for the target itself
   ends the loop with success. */
static int Offer(Display* d, Window w, const char* targetName, const char* input, double seconds)
{
    FILE* in = fopen(input, "rb");
    if (!in) return 4;
    fseek(in, 0, SEEK_END);
    const long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    /* An empty file still asks for one byte, because malloc(0) may return NULL and would look like
       a failure. */
    unsigned char* bytes = malloc(size > 0 ? (size_t)size : 1);
    if (!bytes || fread(bytes, 1, (size_t)size, in) != (size_t)size) {
        fclose(in);
        free(bytes);
        return 4;
    }
    fclose(in);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom target = XInternAtom(d, targetName, False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XFlush(d);
    const double deadline = Now() + seconds;
    int served = 0;
    XEvent event;
    while (!served && NextEvent(d, &event, deadline)) {
        /* Another program has taken the clipboard, so no request can come any more and the result
           is 3. */
        if (event.type == SelectionClear) break;
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent* request = &event.xselectionrequest;
        XEvent reply;
        memset(&reply, 0, sizeof reply);
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request->requestor;
        reply.xselection.selection = request->selection;
        reply.xselection.target = request->target;
        reply.xselection.time = request->time;
        /* None is the refusal. It stands unless one of the two branches below has stored data, so
           an unknown target is turned down rather than left waiting. */
        reply.xselection.property = None;
        if (request->target == targets) {
            /* Xlib takes format 32 data as an array of longs, which is what Atom is, so the array
               can be passed as it stands. */
            const Atom offered[2] = {targets, target};
            XChangeProperty(d, request->requestor, request->property, XA_ATOM, 32, PropModeReplace,
                            (const unsigned char*)offered, 2);
            reply.xselection.property = request->property;
        } else if (request->target == target) {
            /* The file goes out as one property change without INCR, so it has to fit in a single
               X request. */
            XChangeProperty(d, request->requestor, request->property, target, 8, PropModeReplace, bytes, (int)size);
            reply.xselection.property = request->property;
            served = 1;
        }
        /* Sent after the property is written, so the data is there when the requestor hears of it.
           The property lives on the requestor's window and outlasts this program. */
        XSendEvent(d, request->requestor, False, 0, &reply);
        XFlush(d);
    }
    free(bytes);
    return served ? 0 : 3;
}

/* The deepest window under the root point that says it takes XDND drops. */
static Window AwareWindowAt(Display* d, Window self, int x, int y)
{
    const Atom aware = XInternAtom(d, "XdndAware", False);
    const Window root = DefaultRootWindow(d);
    Window current = root, found = None;
    /* Goes down one window level per step, always translating from the root, and gives up after 16
       levels. */
    for (int depth = 0; depth < 16; ++depth) {
        int cx = 0, cy = 0;
        Window child = None;
        if (!XTranslateCoordinates(d, root, current, x, y, &cx, &cy, &child) || child == None) break;
        /* Over the source's own window there is no target, so a drag cannot drop on itself. */
        if (child == self) return None;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = NULL;
        /* Only the presence of the property matters: an absent one gives type None. The search
           goes on after a hit, so a deeper window that takes drops replaces its parent. */
        if (XGetWindowProperty(d, child, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            type != None)
            found = child;
        if (data) XFree(data);
        current = child;
    }
    return found;
}

/* Sends one XDND client message with its five long values. In the calls here l0 is the source
   window, which the target needs for its answers. */
static void SendXdnd(Display* d, Window to, const char* message, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = XInternAtom(d, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, NoEventMask, &event);
    XFlush(d);
}

/* Runs the source side of XDND as a small state machine. The press sets dragging, motion keeps
   target on the window under the pointer, XdndStatus sets accepted, and a release over an
   accepting target sets dropped. After the drop the loop keeps running, because the target still
   has to fetch the list and report XdndFinished. The list is read up to 8192 bytes. */
static int Drag(Display* d, const char* input, int x, int y, double seconds)
{
    FILE* in = fopen(input, "rb");
    if (!in) return 4;
    char list[8192];
    const size_t length = fread(list, 1, sizeof list, in);
    fclose(in);
    XSetWindowAttributes attributes;
    /* Keeps the window manager from moving or framing the window, so it lies exactly at x, y. */
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, 60, 60, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    /* While the button is held the server's automatic grab keeps sending motion and release to
       this window, even when the pointer is over another program. */
    XSelectInput(d, w, ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    XMapRaised(d, w);
    XFlush(d);
    const Atom selection = XInternAtom(d, "XdndSelection", False);
    const Atom uriList = XInternAtom(d, "text/uri-list", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    const Atom copy = XInternAtom(d, "XdndActionCopy", False);
    const double deadline = Now() + seconds;
    int dragging = 0, accepted = 0, dropped = 0, result = 3;
    Window target = None;
    XEvent event;
    while (NextEvent(d, &event, deadline)) {
        if (event.type == ButtonPress && event.xbutton.button == Button1) {
            dragging = 1;
            XSetSelectionOwner(d, selection, w, event.xbutton.time);
        } else if (event.type == MotionNotify && dragging && !dropped) {
            const Window under = AwareWindowAt(d, w, event.xmotion.x_root, event.xmotion.y_root);
            /* The old target is told of the leave before the new one hears of the enter. Accepted
               is cleared because it was the old target's answer. */
            if (under != target) {
                if (target != None) SendXdnd(d, target, "XdndLeave", (long)w, 0, 0, 0, 0);
                target = under;
                accepted = 0;
                /* The top byte of the second value is the protocol version, 5. Its lowest bit is
                   0, meaning that the types offered are all in this message. */
                if (target != None) SendXdnd(d, target, "XdndEnter", (long)w, 5L << 24, (long)uriList, 0, 0);
            }
            /* The root position is packed into one value, x in the high half and y in the low:
               300, 200 becomes 0x012C00C8. */
            if (target != None)
                SendXdnd(d, target, "XdndPosition", (long)w, 0,
                         ((long)event.xmotion.x_root << 16) | (event.xmotion.y_root & 0xFFFF),
                         (long)event.xmotion.time, (long)copy);
        } else if (event.type == ClientMessage &&
                   event.xclient.message_type == XInternAtom(d, "XdndStatus", False)) {
            accepted = (event.xclient.data.l[1] & 1) != 0;
        } else if (event.type == ButtonRelease && event.xbutton.button == Button1 && dragging && !dropped) {
            /* A target that has not said yes gets a leave instead of a drop, so it can clear its
               drag feedback. */
            if (target == None || !accepted) {
                if (target != None) SendXdnd(d, target, "XdndLeave", (long)w, 0, 0, 0, 0);
                result = 2;
                break;
            }
            SendXdnd(d, target, "XdndDrop", (long)w, 0, (long)event.xbutton.time, 0, 0);
            dropped = 1;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent* request = &event.xselectionrequest;
            XEvent reply;
            memset(&reply, 0, sizeof reply);
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request->requestor;
            reply.xselection.selection = request->selection;
            reply.xselection.target = request->target;
            reply.xselection.time = request->time;
            reply.xselection.property = None;
            /* Old clients may name no property; by convention the target atom then serves as the
               property. */
            const Atom property = request->property != None ? request->property : request->target;
            if (request->target == targets) {
                const Atom offered[2] = {targets, uriList};
                XChangeProperty(d, request->requestor, property, XA_ATOM, 32, PropModeReplace,
                                (const unsigned char*)offered, 2);
                reply.xselection.property = property;
            } else if (request->target == uriList) {
                XChangeProperty(d, request->requestor, property, uriList, 8, PropModeReplace,
                                (const unsigned char*)list, (int)length);
                reply.xselection.property = property;
            }
            XSendEvent(d, request->requestor, False, 0, &reply);
            XFlush(d);
        } else if (event.type == ClientMessage &&
                   event.xclient.message_type == XInternAtom(d, "XdndFinished", False)) {
            result = 0;
            break;
        }
    }
    XDestroyWindow(d, w);
    return result;
}

/* The unmapped 1 x 1 window only gives paste and offer an address for selection traffic; drag
   makes its own visible one. Result stays 5 when the command is unknown or has too few arguments. */
int main(int argc, char** argv)
{
    if (argc < 4) return 5;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 6;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    int result = 5;
    if (strcmp(argv[1], "paste") == 0)
        result = Paste(d, w, argv[2], argv[3]);
    else if (strcmp(argv[1], "offer") == 0 && argc >= 5)
        result = Offer(d, w, argv[2], argv[3], atof(argv[4]));
    else if (strcmp(argv[1], "drag") == 0 && argc >= 6)
        result = Drag(d, argv[2], atoi(argv[3]), atoi(argv[4]), atof(argv[5]));
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return result;
}
