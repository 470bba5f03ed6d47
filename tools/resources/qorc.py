#!/usr/bin/python3
"""The resource compiler: reads resource files (*.qrc, UTF-8 text; see
shell/resources/README.md) and writes one C++ source that defines the
module's exported `qoResources`, which answers its table (platform/system/resources.h):
dialog templates, menus, accelerator tables, strings and bitmaps in the
byte forms the platform reads. Texts become CP949.

    qorc.py -o out.cpp file.qrc...

A mistake (an unknown word, a class nobody registers, an id out of range, a
repeated name) stops the build with "file:line: error: what".
"""
import struct
import sys

RT_CURSOR, RT_BITMAP, RT_ICON, RT_MENU, RT_DIALOG, RT_STRING, RT_ACCELERATOR = 1, 2, 3, 4, 5, 6, 9

# Style and flag names with their Windows values.
CONSTANTS = {
    # window styles
    "WS_OVERLAPPED": 0, "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_MINIMIZE": 0x20000000,
    "WS_VISIBLE": 0x10000000, "WS_DISABLED": 0x08000000, "WS_CLIPSIBLINGS": 0x04000000,
    "WS_CLIPCHILDREN": 0x02000000, "WS_MAXIMIZE": 0x01000000, "WS_CAPTION": 0x00C00000,
    "WS_BORDER": 0x00800000, "WS_DLGFRAME": 0x00400000, "WS_VSCROLL": 0x00200000, "WS_HSCROLL": 0x00100000,
    "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000, "WS_GROUP": 0x00020000, "WS_TABSTOP": 0x00010000,
    "WS_MINIMIZEBOX": 0x00020000, "WS_MAXIMIZEBOX": 0x00010000,
    # extended styles
    "WS_EX_DLGMODALFRAME": 0x1, "WS_EX_NOPARENTNOTIFY": 0x4, "WS_EX_TOPMOST": 0x8, "WS_EX_ACCEPTFILES": 0x10,
    "WS_EX_TRANSPARENT": 0x20, "WS_EX_TOOLWINDOW": 0x80, "WS_EX_WINDOWEDGE": 0x100, "WS_EX_CLIENTEDGE": 0x200,
    "WS_EX_CONTEXTHELP": 0x400, "WS_EX_RIGHT": 0x1000, "WS_EX_CONTROLPARENT": 0x10000,
    "WS_EX_STATICEDGE": 0x20000, "WS_EX_APPWINDOW": 0x40000,
    # dialog styles
    "DS_ABSALIGN": 0x1, "DS_SYSMODAL": 0x2, "DS_3DLOOK": 0x4, "DS_FIXEDSYS": 0x8, "DS_NOFAILCREATE": 0x10,
    "DS_LOCALEDIT": 0x20, "DS_SETFONT": 0x40, "DS_MODALFRAME": 0x80, "DS_NOIDLEMSG": 0x100,
    "DS_SETFOREGROUND": 0x200, "DS_CONTROL": 0x400, "DS_CENTER": 0x800, "DS_CENTERMOUSE": 0x1000,
    "DS_CONTEXTHELP": 0x2000,
    # buttons
    "BS_PUSHBUTTON": 0x0, "BS_DEFPUSHBUTTON": 0x1, "BS_CHECKBOX": 0x2, "BS_AUTOCHECKBOX": 0x3,
    "BS_RADIOBUTTON": 0x4, "BS_3STATE": 0x5, "BS_AUTO3STATE": 0x6, "BS_GROUPBOX": 0x7, "BS_USERBUTTON": 0x8,
    "BS_AUTORADIOBUTTON": 0x9, "BS_OWNERDRAW": 0xB, "BS_LEFTTEXT": 0x20, "BS_ICON": 0x40, "BS_BITMAP": 0x80,
    "BS_LEFT": 0x100, "BS_RIGHT": 0x200, "BS_CENTER": 0x300, "BS_TOP": 0x400, "BS_BOTTOM": 0x800,
    "BS_VCENTER": 0xC00, "BS_PUSHLIKE": 0x1000, "BS_MULTILINE": 0x2000, "BS_NOTIFY": 0x4000, "BS_FLAT": 0x8000,
    # edits
    "ES_LEFT": 0x0, "ES_CENTER": 0x1, "ES_RIGHT": 0x2, "ES_MULTILINE": 0x4, "ES_UPPERCASE": 0x8,
    "ES_LOWERCASE": 0x10, "ES_PASSWORD": 0x20, "ES_AUTOVSCROLL": 0x40, "ES_AUTOHSCROLL": 0x80,
    "ES_NOHIDESEL": 0x100, "ES_OEMCONVERT": 0x400, "ES_READONLY": 0x800, "ES_WANTRETURN": 0x1000,
    "ES_NUMBER": 0x2000,
    # statics
    "SS_LEFT": 0x0, "SS_CENTER": 0x1, "SS_RIGHT": 0x2, "SS_ICON": 0x3, "SS_BLACKRECT": 0x4, "SS_GRAYRECT": 0x5,
    "SS_WHITERECT": 0x6, "SS_BLACKFRAME": 0x7, "SS_GRAYFRAME": 0x8, "SS_WHITEFRAME": 0x9, "SS_SIMPLE": 0xB,
    "SS_LEFTNOWORDWRAP": 0xC, "SS_OWNERDRAW": 0xD, "SS_BITMAP": 0xE, "SS_ETCHEDHORZ": 0x10,
    "SS_ETCHEDVERT": 0x11, "SS_ETCHEDFRAME": 0x12, "SS_NOPREFIX": 0x80, "SS_NOTIFY": 0x100,
    "SS_CENTERIMAGE": 0x200, "SS_SUNKEN": 0x1000, "SS_ENDELLIPSIS": 0x4000, "SS_PATHELLIPSIS": 0x8000,
    "SS_WORDELLIPSIS": 0xC000,
    # list boxes
    "LBS_NOTIFY": 0x1, "LBS_SORT": 0x2, "LBS_NOREDRAW": 0x4, "LBS_MULTIPLESEL": 0x8,
    "LBS_OWNERDRAWFIXED": 0x10, "LBS_OWNERDRAWVARIABLE": 0x20, "LBS_HASSTRINGS": 0x40,
    "LBS_USETABSTOPS": 0x80, "LBS_NOINTEGRALHEIGHT": 0x100, "LBS_MULTICOLUMN": 0x200,
    "LBS_WANTKEYBOARDINPUT": 0x400, "LBS_EXTENDEDSEL": 0x800, "LBS_DISABLENOSCROLL": 0x1000,
    "LBS_NOSEL": 0x4000,
    # combo boxes
    "CBS_SIMPLE": 0x1, "CBS_DROPDOWN": 0x2, "CBS_DROPDOWNLIST": 0x3, "CBS_OWNERDRAWFIXED": 0x10,
    "CBS_OWNERDRAWVARIABLE": 0x20, "CBS_AUTOHSCROLL": 0x40, "CBS_OEMCONVERT": 0x80, "CBS_SORT": 0x100,
    "CBS_HASSTRINGS": 0x200, "CBS_NOINTEGRALHEIGHT": 0x400, "CBS_DISABLENOSCROLL": 0x800,
    "CBS_UPPERCASE": 0x2000, "CBS_LOWERCASE": 0x4000,
    # scroll bars
    "SBS_HORZ": 0x0, "SBS_VERT": 0x1,
    # up-down controls
    "UDS_WRAP": 0x1, "UDS_SETBUDDYINT": 0x2, "UDS_ALIGNRIGHT": 0x4, "UDS_ALIGNLEFT": 0x8,
    "UDS_AUTOBUDDY": 0x10, "UDS_ARROWKEYS": 0x20, "UDS_HORZ": 0x40, "UDS_NOTHOUSANDS": 0x80,
    "UDS_HOTTRACK": 0x100,
}

SYSTEM_CLASSES = {"button": 0x80, "edit": 0x81, "static": 0x82, "listbox": 0x83, "scrollbar": 0x84,
                  "combobox": 0x85}
# The system's classes that are looked up by name (no template number).
NAMED_SYSTEM_CLASSES = {"msctls_progress32", "msctls_trackbar32", "msctls_updown32", "msctls_statusbar32",
                        "systabcontrol32", "sysheader32", "#32770"}

MENU_FLAGS = {"GRAYED": 0x1, "DISABLED": 0x2, "CHECKED": 0x8, "MENUBARBREAK": 0x20, "MENUBREAK": 0x40,
              "HELP": 0x4000}
MF_POPUP, MF_SEPARATOR, MF_END = 0x10, 0x800, 0x80

VIRTUAL_KEYS = {"VK_BACK": 0x08, "VK_TAB": 0x09, "VK_RETURN": 0x0D, "VK_ESCAPE": 0x1B, "VK_SPACE": 0x20,
                "VK_PRIOR": 0x21, "VK_NEXT": 0x22, "VK_END": 0x23, "VK_HOME": 0x24, "VK_LEFT": 0x25,
                "VK_UP": 0x26, "VK_RIGHT": 0x27, "VK_DOWN": 0x28, "VK_INSERT": 0x2D, "VK_DELETE": 0x2E}
VIRTUAL_KEYS.update({"VK_F%d" % n: 0x6F + n for n in range(1, 13)})
ACCEL_FLAGS = {"SHIFT": 0x04, "CONTROL": 0x08, "ALT": 0x10, "NOINVERT": 0x02}
FVIRTKEY = 0x01

BUILT_IN_IDS = {"IDOK": 1, "IDCANCEL": 2, "IDABORT": 3, "IDRETRY": 4, "IDIGNORE": 5, "IDYES": 6, "IDNO": 7,
                "IDC_STATIC": -1}


class CompileError(Exception):
    pass


def tokenize(line, where):
    """Splits a line into words and quoted texts ("..." with \\" and \\\\)."""
    tokens, i = [], 0
    while i < len(line):
        c = line[i]
        if c.isspace() or c == "|":
            i += 1
        elif c == "#":
            break
        elif c == '"':
            j, text = i + 1, ""
            while j < len(line) and line[j] != '"':
                if line[j] == "\\" and j + 1 < len(line):
                    j += 1
                    text += {"n": "\n", "t": "\t"}.get(line[j], line[j])
                else:
                    text += line[j]
                j += 1
            if j >= len(line):
                raise CompileError("%s: error: a text without its closing quote" % where)
            tokens.append(("text", text))
            i = j + 1
        else:
            j = i
            while j < len(line) and not line[j].isspace() and line[j] not in '"|#':
                j += 1
            tokens.append(("word", line[i:j]))
            i = j
    return tokens


def cp949(text, where):
    try:
        return text.encode("cp949")
    except UnicodeEncodeError:
        raise CompileError("%s: error: %r has characters outside CP949" % (where, text))


def sz(text, where):
    return cp949(text, where) + b"\0"


class Compiler:
    def __init__(self):
        self.resources = []  # (type, number or None, name or None, bytes, where)
        self.classes = set(NAMED_SYSTEM_CLASSES)
        self.symbols = dict(BUILT_IN_IDS)
        self.pending_dialogs = []

    # -- words -------------------------------------------------------------
    def number(self, token, where, low, high, what):
        kind, word = token
        if kind != "word":
            raise CompileError("%s: error: %s must be a number, not a text" % (where, what))
        if word in self.symbols:
            value = self.symbols[word]
        else:
            try:
                value = int(word, 0)
            except ValueError:
                raise CompileError("%s: error: %s %r is neither a number nor a defined name" % (where, what, word))
        if not low <= value <= high:
            raise CompileError("%s: error: %s %d is out of range (%d to %d)" % (where, what, value, low, high))
        return value

    def styles(self, tokens, where):
        """Style names joined by spaces or '|'; "NOT NAME" takes a style away."""
        add, remove, negate = 0, 0, False
        for kind, word in tokens:
            if kind != "word":
                raise CompileError("%s: error: a text where a style was expected" % where)
            if word == "NOT":
                negate = True
                continue
            if word in CONSTANTS:
                value = CONSTANTS[word]
            else:
                try:
                    value = int(word, 0)
                except ValueError:
                    raise CompileError("%s: error: unknown style %r" % (where, word))
            if negate:
                remove |= value
            else:
                add |= value
            negate = False
        return add, remove

    def resource_name(self, token, where):
        kind, word = token
        if kind == "word" and word.isdigit():
            value = int(word)
            if not 1 <= value <= 0xFFFF:
                raise CompileError("%s: error: resource number %d is out of range (1 to 65535)" % (where, value))
            return value, None
        return None, word

    def add(self, rtype, name, data, where):
        number, text = name
        for other in self.resources:
            if other[0] == rtype and other[1] == number and (other[2] or "").upper() == (text or "").upper():
                raise CompileError("%s: error: %s is defined twice (first at %s)" % (where, text or number, other[4]))
        self.resources.append((rtype, number, text, data, where))

    # -- statements ----------------------------------------------------------
    def compile_file(self, path):
        with open(path, encoding="utf-8") as f:
            lines = [(("%s:%d" % (path, n + 1)), tokenize(line, "%s:%d" % (path, n + 1)))
                     for n, line in enumerate(f)]
        lines = [(w, t) for w, t in lines if t]
        i = 0
        while i < len(lines):
            where, tokens = lines[i]
            head = tokens[0][1]
            if head == "define" and len(tokens) == 3:
                self.symbols[tokens[1][1]] = self.number(tokens[2], where, -0x80000000, 0xFFFFFFFF, "value")
                i += 1
            elif head == "class" and len(tokens) == 2:
                self.classes.add(tokens[1][1].lower())
                i += 1
            elif head in ("dialog", "menu", "accelerators", "strings", "bitmap", "icon", "cursor"):
                end = self.block_end(lines, i)
                getattr(self, "compile_" + head)(lines[i], lines[i + 1:end])
                i = end + 1
            else:
                raise CompileError("%s: error: unknown statement %r" % (where, head))

    def block_end(self, lines, start):
        depth = 0
        for j in range(start + 1, len(lines)):
            head = lines[j][1][0][1]
            if head == "popup":
                depth += 1
            elif head == "end":
                if depth == 0:
                    return j
                depth -= 1
        raise CompileError("%s: error: no 'end' for this block" % lines[start][0])

    def compile_dialog(self, header, body):
        where, tokens = header
        if len(tokens) != 2:
            raise CompileError("%s: error: write 'dialog NAME'" % where)
        name = self.resource_name(tokens[1], where)
        style, exstyle = 0x80000000 | 0x00C00000 | 0x00080000 | 0x80, 0  # popup, caption, system menu, modal frame
        caption, font, rect, items, menu, cls = "", None, None, [], b"\0", b"\0"
        ids = {}
        for w, t in body:
            head, args = t[0][1], t[1:]
            if head == "position" and len(args) == 4:
                rect = [self.number(a, w, -32768, 32767, "coordinate") for a in args]
            elif head == "style":
                add, remove = self.styles(args, w)
                style = add & ~remove  # the line gives the whole style
            elif head == "exstyle":
                exstyle = self.styles(args, w)[0]
            elif head == "caption" and len(args) == 1 and args[0][0] == "text":
                caption = args[0][1]
            elif head == "font" and len(args) == 2 and args[1][0] == "text":
                font = (self.number(args[0], w, 1, 72, "point size"), args[1][1])
            elif head == "menu" and len(args) == 1:
                menu = sz(args[0][1], w)
            elif head == "control":
                items.append(self.dialog_control(args, w, ids))
            else:
                raise CompileError("%s: error: unknown dialog line %r" % (w, head))
        if rect is None:
            raise CompileError("%s: error: the dialog has no 'position x y width height'" % where)
        if font:
            style |= 0x40  # DS_SETFONT
        out = struct.pack("<IIH4h", style & 0xFFFFFFFF, exstyle, len(items), *rect)
        out += menu + cls + sz(caption, where)
        if font:
            out += struct.pack("<HHBB", font[0], 400, 0, 129) + sz(font[1], where)
        for item in items:
            out += item
        header_bytes = struct.pack("<HHI", 1, 0xFFFF, 8 + len(out))
        self.add(RT_DIALOG, name, header_bytes + out, where)

    def dialog_control(self, args, where, ids):
        # control CLASS ID "TEXT" X Y WIDTH HEIGHT [STYLES] [exstyle STYLES]
        if len(args) < 7 or args[2][0] != "text":
            raise CompileError('%s: error: write \'control CLASS ID "TEXT" X Y WIDTH HEIGHT STYLES\'' % where)
        cls = args[0][1]
        control_id = self.number(args[1], where, -1, 0xFFFF, "control id")
        if control_id != -1:
            if control_id in ids:
                raise CompileError("%s: error: control id %d is used twice (first at %s)"
                                   % (where, control_id, ids[control_id]))
            ids[control_id] = where
        text = args[2][1]
        rect = [self.number(a, where, -32768, 32767, "coordinate") for a in args[3:7]]
        rest = args[7:]
        ex_at = next((i for i, t in enumerate(rest) if t == ("word", "exstyle")), len(rest))
        add, remove = self.styles(rest[:ex_at], where)
        exstyle = self.styles(rest[ex_at + 1:], where)[0] if ex_at < len(rest) else 0
        style = (0x40000000 | 0x10000000 | add) & ~remove  # WS_CHILD | WS_VISIBLE unless taken away
        if cls.lower() in SYSTEM_CLASSES:
            cls_bytes = b"\xff" + struct.pack("<H", SYSTEM_CLASSES[cls.lower()])
        elif cls.lower() in self.classes:
            cls_bytes = sz(cls, where)
        else:
            raise CompileError("%s: error: class %r is neither a system class nor declared with 'class'"
                               % (where, cls))
        out = struct.pack("<II4hI", style & 0xFFFFFFFF, exstyle, *rect, control_id & 0xFFFFFFFF)
        return out + cls_bytes + sz(text, where) + struct.pack("<H", 0)

    def compile_menu(self, header, body):
        where, tokens = header
        if len(tokens) != 2:
            raise CompileError("%s: error: write 'menu NAME'" % where)
        data, rest = self.menu_level(body, 0, where)
        if rest:
            raise CompileError("%s: error: 'end' without its popup" % rest[0][0])
        self.add(RT_MENU, self.resource_name(tokens[1], where), struct.pack("<HH", 1, 0xFFFF) + data, where)

    def menu_level(self, lines, depth, where):
        """Items up to the 'end' of this level; answers their bytes and the lines after it."""
        items = []
        while lines:
            w, t = lines[0]
            head, args = t[0][1], t[1:]
            lines = lines[1:]
            if head == "end":
                if depth == 0:
                    return self.join_items(items, where), [(w, t)] + lines
                break
            if head == "separator" and not args:
                items.append((MF_SEPARATOR, struct.pack("<H", 0) + b"\0", b""))
            elif head == "item" and len(args) >= 2 and args[1][0] == "text":
                flags = self.menu_flags(args[2:], w)
                command = self.number(args[0], w, 0, 0xFFFF, "command id")
                items.append((flags, struct.pack("<H", command) + sz(args[1][1], w), b""))
            elif head == "popup" and len(args) >= 1 and args[0][0] == "text":
                sub, lines = self.menu_level(lines, depth + 1, w)
                items.append((MF_POPUP | self.menu_flags(args[1:], w), sz(args[0][1], w), sub))
            else:
                raise CompileError("%s: error: unknown menu line %r" % (w, head))
        else:
            if depth > 0:
                raise CompileError("%s: error: a popup without its 'end'" % where)
        if not items:
            raise CompileError("%s: error: an empty menu" % where)
        return self.join_items(items, where), lines

    def join_items(self, items, where):
        if not items:
            raise CompileError("%s: error: an empty menu" % where)
        out = b""
        for n, (flags, body, sub) in enumerate(items):
            if n == len(items) - 1:
                flags |= MF_END
            out += struct.pack("<H", flags) + body + sub
        return out

    def menu_flags(self, tokens, where):
        flags = 0
        for kind, word in tokens:
            if kind != "word" or word not in MENU_FLAGS:
                raise CompileError("%s: error: unknown menu flag %r" % (where, word))
            flags |= MENU_FLAGS[word]
        return flags

    def compile_accelerators(self, header, body):
        where, tokens = header
        if len(tokens) != 2:
            raise CompileError("%s: error: write 'accelerators NAME'" % where)
        out = b""
        for w, t in body:
            # key KEY COMMAND [SHIFT] [CONTROL] [ALT] [NOINVERT]; KEY is VK_x, or a "c" text for a character
            if t[0][1] != "key" or len(t) < 3:
                raise CompileError("%s: error: write 'key KEY COMMAND FLAGS'" % w)
            kind, key = t[1]
            if kind == "text":
                if len(key) != 1 or ord(key) > 0x7E:
                    raise CompileError("%s: error: a character key is one ASCII character" % w)
                virt, code = 0, ord(key)
            elif key in VIRTUAL_KEYS:
                virt, code = FVIRTKEY, VIRTUAL_KEYS[key]
            elif len(key) == 1 and key.isalnum():
                virt, code = FVIRTKEY, ord(key.upper())
            else:
                raise CompileError("%s: error: unknown key %r" % (w, key))
            command = self.number(t[2], w, 0, 0xFFFF, "command id")
            for kind, word in t[3:]:
                if word not in ACCEL_FLAGS:
                    raise CompileError("%s: error: unknown accelerator flag %r" % (w, word))
                virt |= ACCEL_FLAGS[word]
            out += struct.pack("<BHH", virt, code, command)
        if not out:
            raise CompileError("%s: error: an empty accelerator table" % where)
        self.add(RT_ACCELERATOR, self.resource_name(tokens[1], where), out, where)

    def compile_strings(self, header, body):
        for w, t in body:
            if len(t) != 2 or t[1][0] != "text":
                raise CompileError('%s: error: write \'ID "TEXT"\'' % w)
            number = self.number(t[0], w, 0, 0xFFFF, "string id")
            self.add(RT_STRING, (number, None), sz(t[1][1], w), w)

    def picture(self, header, body, transparent_allowed):
        """colour/row lines (and hotspot for a cursor): the rows of colour
        values (None for transparent), top row first, and the hot spot."""
        where, tokens = header
        if len(tokens) != 2:
            raise CompileError("%s: error: write '%s NAME'" % (where, tokens[0][1]))
        colours, rows, hotspot = {}, [], (0, 0)
        for w, t in body:
            if t[0][1] == "colour" and len(t) == 3 and t[1][0] == "text" and len(t[1][1]) == 1:
                if t[2][1] == "transparent" and transparent_allowed:
                    colours[t[1][1]] = None
                    continue
                try:
                    colours[t[1][1]] = int(t[2][1], 16)
                except ValueError:
                    raise CompileError("%s: error: a colour is six hexadecimal digits RRGGBB" % w)
            elif t[0][1] == "row" and len(t) == 2 and t[1][0] == "text":
                rows.append((w, t[1][1]))
            elif t[0][1] == "hotspot" and len(t) == 3 and transparent_allowed:
                hotspot = (self.number(t[1], w, 0, 255, "hot spot"), self.number(t[2], w, 0, 255, "hot spot"))
            else:
                raise CompileError("%s: error: unknown picture line %r" % (w, t[0][1]))
        if not rows or not colours or len(colours) > 256:
            raise CompileError("%s: error: a picture needs rows and 1 to 256 colours" % where)
        width = len(rows[0][1])
        if width > 256 or len(rows) > 256:
            raise CompileError("%s: error: a picture is at most 256 pixels each way" % where)
        pixels = []
        for w, row in rows:
            if len(row) != width:
                raise CompileError("%s: error: every row has %d pixels" % (w, width))
            for c in row:
                if c not in colours:
                    raise CompileError("%s: error: colour %r is not defined" % (w, c))
            pixels.append([colours[c] for c in row])
        if not (hotspot[0] < width and hotspot[1] < len(rows)):
            raise CompileError("%s: error: the hot spot lies outside the picture" % where)
        return pixels, hotspot

    def compile_bitmap(self, header, body):
        # bitmap NAME / colour C RRGGBB ... / row "CCCC" ... / end: a picture drawn in characters
        where, tokens = header
        pixels, _ = self.picture(header, body, False)
        palette = sorted(set(v for row in pixels for v in row))
        index = {rgb: n for n, rgb in enumerate(palette)}
        width = len(pixels[0])
        bits = 4 if len(palette) <= 16 else 8
        stride = ((width * bits + 31) // 32) * 4
        data = b""
        for row in reversed(pixels):  # bottom row first
            indices = [index[v] for v in row]
            if bits == 4:
                indices += [0] * (width % 2)
                line = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
            else:
                line = bytes(indices)
            data += line + b"\0" * (stride - len(line))
        table = b"".join(struct.pack("<BBBB", rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16, 0) for rgb in palette)
        head = struct.pack("<IiiHHIIiiII", 40, width, len(pixels), 1, bits, 0, len(data), 2835, 2835,
                           len(palette), 0)
        self.add(RT_BITMAP, self.resource_name(tokens[1], where), head + table + data, where)

    def compile_icon(self, header, body):
        self.icon_or_cursor(RT_ICON, header, body)

    def compile_cursor(self, header, body):
        self.icon_or_cursor(RT_CURSOR, header, body)

    def icon_or_cursor(self, rtype, header, body):
        # u16 width, height, hot spot x, y; then 0xAARRGGBB pixels, top row first
        where, tokens = header
        pixels, hotspot = self.picture(header, body, True)
        data = struct.pack("<HHHH", len(pixels[0]), len(pixels), *hotspot)
        for row in pixels:
            for v in row:
                data += struct.pack("<I", 0 if v is None else 0xFF000000 | v)
        self.add(rtype, self.resource_name(tokens[1], where), data, where)

    # -- output ------------------------------------------------------------
    def source(self):
        out = ["// Generated by tools/resources/qorc.py from the module's resource files; do not edit.",
               '#include "platform/system/resources.h"', "", "namespace {", ""]
        for n, (_, _, _, data, where) in enumerate(self.resources):
            out.append("// %s" % where)
            out.append("alignas(8) const unsigned char r%d[] = {" % n)
            for i in range(0, len(data), 16):
                out.append("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
            out.append("};")
        out.append("")
        out.append("const QoResourceEntry entries[] = {")
        for n, (rtype, number, name, data, _) in enumerate(self.resources):
            cname = "nullptr" if name is None else '"%s"' % "".join("\\x%02x" % b for b in cp949(name, ""))
            out.append("    {%d, %d, %s, r%d, sizeof r%d}," % (rtype, number or 0, cname, n, n))
        out.append("};")
        out += ["", "const QoResourceTable table = {1, %d, entries};" % len(self.resources), "",
                "}  // namespace", "",
                'extern "C" __attribute__((visibility("default"))) const QoResourceTable* qoResources() { return &table; }',
                ""]
        return "\n".join(out)


def main(argv):
    if len(argv) < 3 or argv[0] != "-o":
        sys.stderr.write("usage: qorc.py -o out.cpp file.qrc...\n")
        return 2
    compiler = Compiler()
    try:
        # In the order given: a class or name is declared before its use.
        for path in argv[2:]:
            compiler.compile_file(path)
    except CompileError as e:
        sys.stderr.write("%s\n" % e)
        return 1
    if not compiler.resources:
        sys.stderr.write("qorc.py: error: no resources in %s\n" % " ".join(argv[2:]))
        return 1
    with open(argv[1], "w", encoding="ascii") as f:
        f.write(compiler.source())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
