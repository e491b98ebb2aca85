#!/usr/bin/python3
# The demonstration's eyes: what a screen reader sees of a window, read from
# the accessibility tree (AT-SPI, which Qt serves when an accessibility bus
# is running; tools/demo/demo.sh starts one inside the sandbox).
#
#   atspi.py find WINDOW ROLE NAME [STATE]
#       the centre "X Y" on the screen of the first showing widget of the
#       top-level window titled WINDOW whose role (as AT-SPI names it: "push
#       button", "page tab"...) and name are ROLE and NAME and, if STATE is
#       given ("enabled"...), that has that state; status 1 when none is there
#   atspi.py tab WINDOW
#       the name of the chosen page tab of WINDOW's first tab bar shown
#   atspi.py dump WINDOW
#       JSON: the window's size, its chosen tab and every table it shows,
#       with its rectangle inside the window, its column headers and rows
#       (each with its rectangle inside the window and the cells' texts)
#
# Every call reads the tree afresh. A window or tab bar that is not there
# gives status 1, other errors status 2; the reason goes to standard error.
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def fail(message, status=2):
    print("atspi.py: " + message, file=sys.stderr)
    sys.exit(status)


def states(node):
    return {s.value_nick for s in node.get_state_set().get_states()}


def showing(node):
    return {"showing", "visible"} <= states(node)


def extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return [box.x, box.y, box.width, box.height]


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(node):
    for child in children(node):
        yield child
        # A table's cells are reached through its table interface.
        if child.get_role() != Atspi.Role.TABLE:
            yield from descendants(child)


def window(title):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        for frame in children(app):
            if frame.get_name() == title and showing(frame):
                return frame
    fail("no window titled %r on the accessibility bus" % title, 1)


def chosen_tab(frame):
    for node in descendants(frame):
        if node.get_role() != Atspi.Role.PAGE_TAB_LIST or not showing(node):
            continue
        tabs = [t for t in children(node) if t.get_role() == Atspi.Role.PAGE_TAB]
        for tab in tabs:
            if "selected" in states(tab):
                return tab.get_name()
        # Toolkits that mark no tab selected name the tab bar after its
        # current tab.
        return node.get_name()
    fail("the window shows no tab bar", 1)


def relative(box, origin):
    return [box[0] - origin[0], box[1] - origin[1], box[2], box[3]]


def table(node, origin):
    rows = Atspi.Table.get_n_rows(node)
    columns = Atspi.Table.get_n_columns(node)
    headers = [c.get_name() for c in children(node) if c.get_role() == Atspi.Role.TABLE_COLUMN_HEADER]
    result = {"rect": relative(extents(node), origin), "headers": headers, "rows": []}
    for row in range(rows):
        cells = [Atspi.Table.get_accessible_at(node, row, column) for column in range(columns)]
        boxes = [extents(cell) for cell in cells if cell is not None]
        if not boxes:
            continue
        left = min(b[0] for b in boxes)
        top = min(b[1] for b in boxes)
        right = max(b[0] + b[2] for b in boxes)
        bottom = max(b[1] + b[3] for b in boxes)
        result["rows"].append(
            {
                "rect": relative([left, top, right - left, bottom - top], origin),
                "cells": [cell.get_name() if cell is not None else "" for cell in cells],
            }
        )
    return result


def main(args):
    if len(args) >= 4 and args[0] == "find":
        title, role, name = args[1:4]
        state = args[4] if len(args) > 4 else None
        for node in descendants(window(title)):
            if node.get_role_name() == role and node.get_name() == name and showing(node):
                if state is None or state in states(node):
                    x, y, w, h = extents(node)
                    print(x + w // 2, y + h // 2)
                    return
        fail("no showing %s %r%s in %r" % (role, name, " (%s)" % state if state else "", title), 1)
    elif len(args) == 2 and args[0] == "tab":
        print(chosen_tab(window(args[1])))
    elif len(args) == 2 and args[0] == "dump":
        frame = window(args[1])
        origin = extents(frame)
        tables = [
            table(node, origin)
            for node in descendants(frame)
            if node.get_role() == Atspi.Role.TABLE and showing(node)
        ]
        print(
            json.dumps(
                {"window": args[1], "size": origin[2:], "tab": chosen_tab(frame), "tables": tables},
                ensure_ascii=False,
                indent=1,
            )
        )
    else:
        fail("usage: atspi.py find WINDOW ROLE NAME [STATE] | tab WINDOW | dump WINDOW")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except GLib.Error as error:
        fail("accessibility bus: " + error.message)
