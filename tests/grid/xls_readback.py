#!/usr/bin/python3
"""Reads files of the Excel writer back with independent readers, for the C++ tests.

  xls_readback.py ole FILE STREAM RAW   the compound file FILE holds exactly the stream STREAM whose
                                        bytes equal the file RAW (olefile and xlrd's own reader)
  xls_readback.py xls FILE              a workbook (compound file or plain BIFF4), one fact a line:
    stream  NAME                        the workbook stream (none for a plain file)
    sheet   INDEX NAME BOF WINDOW2 TAIL per BOUNDSHEET: BOF 1 when its offset points at a worksheet
                                        BOF, WINDOW2 the option flags (hex), TAIL the ids of the last
                                        four records up to EOF (hex, comma-separated)
    cell    SHEET ROW COL TYPE XF VALUE xlrd's cell type; VALUE n:repr of a number, s:hex UTF-8 of a text
    xf      INDEX FORMAT WEIGHT HEIGHT PATTERN FILL HALIGN VALIGN WRAP LINES LOCKED HIDDEN
                                        for each XF a cell uses; FORMAT hex UTF-8, LINES top, left,
                                        right and bottom line styles comma-separated
    warning TEXT                        anything a reader complained about
Exit status 1 when a reader rejected the file.
"""
import io
import struct
import sys

import olefile
import xlrd
from xlrd import compdoc

BOF_IDS = (0x0809, 0x0409)
EOF_ID = 0x000A
BOUNDSHEET_ID = 0x0085
WINDOW2_ID = 0x023E


def records(data, offset):
    """(id, data) of the records from offset up to and including the next EOF."""
    while offset + 4 <= len(data):
        rid, size = struct.unpack_from("<HH", data, offset)
        yield rid, data[offset + 4:offset + 4 + size]
        offset += 4 + size
        if rid == EOF_ID:
            return


def sheet_facts(data, offset):
    ids, window2 = [], None
    for rid, body in records(data, offset):
        ids.append(rid)
        if rid == WINDOW2_ID:
            window2 = struct.unpack_from("<H", body)[0]
    bof = len(ids) > 0 and ids[0] in BOF_IDS and struct.unpack_from("<H", data, offset + 6)[0] == 0x10
    tail = ",".join("%04X" % rid for rid in ids[-4:])
    return int(bof), "%04X" % (window2 if window2 is not None else 0xFFFF), tail


def sheets_of(stream, biff8):
    if struct.unpack_from("<H", stream, 0)[0] == 0x0409:
        return [("Sheet1",) + sheet_facts(stream, 0)]
    found = []
    for rid, body in records(stream, 0):
        if rid != BOUNDSHEET_ID:
            continue
        offset, length = struct.unpack_from("<I", body)[0], body[6]
        if biff8:
            wide = body[7] & 1
            name = body[8:8 + length * (2 if wide else 1)].decode("utf-16-le" if wide else "latin-1")
        else:
            name = body[7:7 + length].decode("cp1252")
        found.append((name,) + sheet_facts(stream, offset))
    return found


def dump_xls(path):
    content = open(path, "rb").read()
    out = []
    if content[:8] == olefile.MAGIC:
        ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
        for issue in ole.parsing_issues:
            out.append("warning\tolefile: %s" % (issue,))
        names = ["/".join(entry) for entry in ole.listdir()]
        if len(names) != 1:
            out.append("warning\tstreams: %s" % names)
        stream = ole.openstream(names[0]).read()
        out.append("stream\t%s" % names[0])
    else:
        stream = content
    log = io.StringIO()
    book = xlrd.open_workbook(file_contents=content, formatting_info=True, logfile=log)
    for i, (name, bof, window2, tail) in enumerate(sheets_of(stream, book.biff_version >= 80)):
        out.append("sheet\t%d\t%s\t%d\t%s\t%s" % (i, name, bof, window2, tail))
    used = set()
    for s in range(book.nsheets):
        sheet = book.sheet_by_index(s)
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                value = "s:" + cell.value.encode("utf-8").hex() if isinstance(cell.value, str) else "n:" + repr(cell.value)
                out.append("cell\t%d\t%d\t%d\t%d\t%d\t%s" % (s, r, c, cell.ctype, cell.xf_index, value))
                used.add(cell.xf_index)
    for x in sorted(used):
        xf = book.xf_list[x]
        fmt = book.format_map[xf.format_key].format_str if xf.format_key in book.format_map else ""
        font = book.font_list[xf.font_index] if xf.font_index < len(book.font_list) else None
        lines = xf.border
        out.append("xf\t%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d,%d,%d,%d\t%d\t%d" % (
            x, fmt.encode("utf-8").hex(), font.weight if font else -1, font.height if font else -1,
            xf.background.pattern_colour_index, xf.background.fill_pattern, xf.alignment.hor_align,
            xf.alignment.vert_align, xf.alignment.text_wrapped, lines.top_line_style, lines.left_line_style,
            lines.right_line_style, lines.bottom_line_style, xf.protection.cell_locked,
            xf.protection.formula_hidden))
    for line in log.getvalue().splitlines():
        if line.strip():
            out.append("warning\txlrd: %s" % line.strip())
    print("\n".join(out))


def check_ole(path, name, raw_path):
    raw = open(raw_path, "rb").read()
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    problems = ["olefile: %s" % (issue,) for issue in ole.parsing_issues]
    names = ["/".join(entry) for entry in ole.listdir()]
    if names != [name]:
        problems.append("olefile streams %s" % names)
    elif ole.openstream(name).read() != raw:
        problems.append("olefile: stream differs")
    log = io.StringIO()
    doc = compdoc.CompDoc(open(path, "rb").read(), logfile=log)
    if doc.get_named_stream(name) != raw:
        problems.append("xlrd: stream differs")
    problems += ["xlrd: " + line for line in log.getvalue().splitlines() if line.strip()]
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


def main():
    try:
        if sys.argv[1] == "ole":
            return check_ole(sys.argv[2], sys.argv[3], sys.argv[4])
        dump_xls(sys.argv[2])
        return 0
    except Exception as error:  # any reader rejecting the file is the finding
        print("rejected\t%s: %s" % (type(error).__name__, error))
        return 1


if __name__ == "__main__":
    sys.exit(main())
