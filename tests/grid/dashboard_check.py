#!/usr/bin/python3
"""Reads an HTML dashboard back with html5lib and prints what the tests check, one finding a line.

  dashboard_check.py PAGE [JSON]

  parse-error: ...           an error html5lib reports
  external: TAG ATTR VALUE   a script, style, image, font or frame loaded from elsewhere
  script: ...                a script element or an event handler attribute
  title: TEXT
  section: ID TITLE
  row: ID shown|hidden ["cell", ...]   every table row of a section, in order, cells as JSON strings
  limit: ID TEXT             the row limit note of a section
  With the JSON output of the same reports:
  compared: ACTION N         the section's first N rows equal the JSON rows (the time of the run in
                             "Report generated on" aside: the two outputs come from two runs)
  mismatch: ACTION ...       or where they differ
  missing: ACTION / extra: ID
"""
import json
import sys

import html5lib

SHOWN_ROWS = 10


def text_of(element):
    return "".join(element.itertext())


def clean(text):
    return text.strip(" \t\r\n\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
                      "\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\xa0")


def main():
    parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
    with open(sys.argv[1], "rb") as page_file:
        document = parser.parse(page_file.read())
    for position, code, data in parser.errors:
        print("parse-error:", position, code, data)

    for element in document.iter():
        tag = element.tag if isinstance(element.tag, str) else ""
        if tag == "script":
            print("script:", text_of(element)[:80])
        for name, value in element.attrib.items():
            if name.lower().startswith("on"):
                print("script:", tag, name)
            if name.lower() in ("src", "srcset", "data", "poster", "xlink:href", "background"):
                print("external:", tag, name, value)
            if name.lower() == "href" and tag != "a":
                print("external:", tag, name, value)
            if name.lower() == "style" and ("url(" in value or "@import" in value):
                print("external:", tag, name, value)
        if tag == "link" or tag in ("iframe", "object", "embed"):
            print("external:", tag)
        if tag == "style" and ("url(" in text_of(element) or "@import" in text_of(element)):
            print("external: style url")

    title = document.find(".//title")
    print("title:", text_of(title) if title is not None else "")

    sections = {}
    for section in document.iter("section"):
        if "report" not in section.get("class", "").split():
            continue
        ident = section.get("id", "")
        print("section:", ident, text_of(section.find("h2")))
        rows = []
        for table in section.iter("table"):
            for row in table.iter("tr"):
                if row.find("td") is None:
                    continue
                cells = [clean(text_of(cell)) for cell in row.findall("td")]
                rows.append(cells)
        details = section.find("details")
        hidden = len([r for r in details.iter("tr") if r.find("td") is not None]) if details is not None else 0
        for index, cells in enumerate(rows):
            state = "hidden" if index >= len(rows) - hidden else "shown"
            print("row:", ident, state, json.dumps(cells, ensure_ascii=False))
        for note in section.iter("p"):
            if "limit" in note.get("class", "").split():
                print("limit:", ident, text_of(note))
        sections[ident] = rows

    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding="utf-8") as json_file:
            reports = json.load(json_file)
        for report in reports:
            action = report["action"]
            if action not in sections:
                print("missing:", action)
                continue
            kinds = [column["kind"] for column in report["columns"]]
            expected = [[clean(cell["text"]) for cell in row["cells"]] for row in report["rows"][:SHOWN_ROWS]]
            got = sections.pop(action)[:SHOWN_ROWS]
            same = len(expected) == len(got) and all(
                e[0] == "Report generated on" or all(kinds[c] == 11 or e[c] == g[c] for c in range(len(kinds)))
                for e, g in zip(expected, got))
            if same:
                print("compared:", action, len(got))
            else:
                print("mismatch:", action, json.dumps(expected, ensure_ascii=False), json.dumps(got, ensure_ascii=False))
        for ident in sections:
            print("extra:", ident)


main()
