#!/usr/bin/python3
"""Asks an X window to close, as a window manager's close button does
(WM_DELETE_WINDOW), so a program under Xvfb shuts down normally.
Usage: xclose.py "window title"   (needs Debian's python3-xlib)"""
import sys
from Xlib import X, display, protocol

d = display.Display()
title = sys.argv[1]


def find(w):
    name = w.get_wm_name()
    if name == title:
        return w
    for c in w.query_tree().children:
        r = find(c)
        if r:
            return r
    return None


win = find(d.screen().root)
if not win:
    sys.exit("no window named %r" % title)
wm_protocols = d.intern_atom("WM_PROTOCOLS")
wm_delete = d.intern_atom("WM_DELETE_WINDOW")
ev = protocol.event.ClientMessage(window=win, client_type=wm_protocols,
                                  data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
win.send_event(ev, event_mask=X.NoEventMask)
d.flush()
