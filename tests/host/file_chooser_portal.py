#!/usr/bin/python3
# A recorded xdg-desktop-portal FileChooser for the tests, on the session bus it is
# started in (dbus-run-session). It prints "ready <bus address>" once it owns the name,
# then one JSON line per OpenFile call (title, token, filters), and answers each call on
# its request object with the recorded response:
#   --uri URI      the user chose URI (response 0)
#   --cancel       the user closed the chooser (response 1)
import argparse
import json
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.bus = bus
        self.options = options
        self.requests = []

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        filters = [[str(name), [[int(k), str(p)] for k, p in patterns]] for name, patterns in options.get("filters", [])]
        print(json.dumps({"title": str(title), "token": token, "filters": filters,
                          "modal": bool(options.get("modal", False))}), flush=True)
        request = Request(self.bus, path)
        self.requests.append(request)

        def answer():
            if self.options.cancel:
                request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
            else:
                request.Response(dbus.UInt32(0), dbus.Dictionary(
                    {"uris": dbus.Array([self.options.uri], signature="s")}, signature="sv"))
            return False
        GLib.timeout_add(50, answer)
        return dbus.ObjectPath(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--uri", default="")
    parser.add_argument("--cancel", action="store_true")
    options = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options)
    name = dbus.service.BusName(NAME, bus)  # kept: the name is owned while it lives
    print("ready " + os.environ.get("DBUS_SESSION_BUS_ADDRESS", ""), flush=True)
    GLib.MainLoop().run()
    del name, portal


if __name__ == "__main__":
    main()
