#!/usr/bin/python3
# A small tray host for the tests: owns org.kde.StatusNotifierWatcher on the session bus
# it is started in (dbus-run-session) and prints "ready <bus address>". When an item
# registers it prints {"registered": name}, then reads the item as a tray would and
# prints {"tooltip": [title, text], "menu": [[label, visible], ...], ...}. Options:
#   --late SECONDS   takes the watcher's name only after that long
#   --click LABEL    then clicks the menu row with that label and prints {"clicked": id};
#                    after the item's next LayoutUpdated it prints the menu again
import argparse
import json
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.kde.StatusNotifierWatcher"


def menu_rows(menu):
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface="com.canonical.dbusmenu")
    rows = []
    for child in layout[2]:
        props = child[1]
        if props.get("type") == "separator":
            continue
        rows.append([int(child[0]), str(props.get("label", "")), bool(props.get("visible", True))])
    return rows


class Watcher(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.options = options
        self.items = []

    @dbus.service.method(NAME, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        self.items.append(str(service))
        print(json.dumps({"registered": str(service), "sender": str(sender)}), flush=True)
        GLib.idle_add(self.read_item, str(service))

    @dbus.service.method(NAME, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    def read_item(self, service):
        item = self.bus.get_object(service, "/StatusNotifierItem")
        props = item.GetAll("org.kde.StatusNotifierItem", dbus_interface="org.freedesktop.DBus.Properties")
        tip = props["ToolTip"]
        menu = self.bus.get_object(service, str(props["Menu"]))
        rows = menu_rows(menu)
        print(json.dumps({"tooltip": [str(tip[2]), str(tip[3])], "id": str(props["Id"]),
                          "icon": str(props["IconName"]), "status": str(props["Status"]),
                          "menu": [[r[1], r[2]] for r in rows]}), flush=True)
        if self.options.click:
            target = [r for r in rows if r[1] == self.options.click]
            if target:
                menu.connect_to_signal("LayoutUpdated", lambda rev, parent: self.print_menu(menu),
                                       dbus_interface="com.canonical.dbusmenu")
                menu.Event(target[0][0], "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                           dbus_interface="com.canonical.dbusmenu")
                print(json.dumps({"clicked": target[0][0]}), flush=True)
        return False

    def print_menu(self, menu):
        print(json.dumps({"menu": [[r[1], r[2]] for r in menu_rows(menu)]}), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--late", type=float, default=0)
    parser.add_argument("--click")
    options = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus, options)
    names = []

    def own():
        names.append(dbus.service.BusName(NAME, bus))
        return False

    print("ready " + os.environ["DBUS_SESSION_BUS_ADDRESS"], flush=True)
    if options.late:
        GLib.timeout_add(int(options.late * 1000), own)
    else:
        own()
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
