#!/usr/bin/python3
# A small freedesktop notification service for the tests, on the session bus it is
# started in (dbus-run-session). It prints "ready <bus address>" once it owns the
# name, then one JSON line per notification received. Options:
#   --caps a,b,...   the capabilities it reports (default: actions,body)
#   --press KEY      answers each notification that offers the action KEY by pressing it
#   --dismiss ID     dismisses notification ID (as the user would) once it is shown
import argparse
import json
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.next_id = 1
        self.options = options

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = self.next_id
        self.next_id += 1
        record = {"id": nid, "app": str(app), "icon": str(icon), "summary": str(summary), "body": str(body),
                  "actions": [str(a) for a in actions], "hints": {str(k): str(v) for k, v in hints.items()},
                  "timeout": int(timeout)}
        print(json.dumps(record), flush=True)
        keys = [str(a) for a in actions[0::2]]
        if self.options.press in keys:
            GLib.idle_add(lambda: self.ActionInvoked(nid, self.options.press) and False)
        if self.options.dismiss == nid:
            GLib.idle_add(lambda: self.NotificationClosed(nid, 2) and False)
        return nid

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return self.options.caps.split(",") if self.options.caps else []

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["velmira-test", "velmira", "1", "1.2"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--caps", default="actions,body")
    parser.add_argument("--press")
    parser.add_argument("--dismiss", type=int)
    options = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus)
    server = Server(bus, options)
    print("ready " + os.environ["DBUS_SESSION_BUS_ADDRESS"], flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
