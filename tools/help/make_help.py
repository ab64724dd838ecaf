#!/usr/bin/python3
"""Writes the program's help pages: data/help/<page> (Chinese) and
data/help/english/<page> (English), one page per window or analysis with a help
button under the page name its form opens, and the contents page index.html.
The pictures are the program's own screenshots (docs/screenshots), copied to
data/help/images. The texts are data: a page is a file of tools/help/pages, and
every page is written by the one shape render_page gives it. A new page is a new
data file there (and a help button whose form opens its file name).

    /usr/bin/python3 tools/help/make_help.py [--check]

--check only verifies that the pages and pictures in data/ are those this
script writes (exit 1 otherwise).
"""

import html
import json
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
HELP = ROOT / "data" / "help"
SHOTS = ROOT / "docs" / "screenshots"
HERE = pathlib.Path(__file__).resolve().parent
# One data file a page (tools/help/pages/NN-name.json, NN giving the order of the
# contents page): its file name, its picture (a screenshot's base name) and per
# language its title, what the window is for, its inputs, its steps and its
# results; optionally "sections", each a dialog of the page's window with an id
# (a help button opens "page#id") and per language its title and texts.
# site.json holds the contents page's texts and the section headings.
PAGES = HERE / "pages"
SITE = HERE / "site.json"
LANGUAGES = {"zh": "", "en": "english/"}
PAGE_KEYS = ("file", "picture") + tuple(LANGUAGES)
TEXT_KEYS = ("title", "purpose", "inputs", "steps", "results")
LIST_KEYS = ("inputs", "steps", "results")


class HelpDataError(Exception):
    """A page's data file that cannot be read or lacks a field."""


STYLE = ("body { font-family: sans-serif; margin: 12px; } h1 { font-size: 20px; color: #1a3c6e; } "
         "h2 { font-size: 15px; color: #1a3c6e; margin-top: 14px; } li { margin: 3px 0; }")


def page_html(lang, labels, title, body, to_contents):
    top = "" if not to_contents else f'<p><a href="index.html">{labels["contents"]}</a></p>'
    code = "zh-CN" if lang == "zh" else "en"
    return (f'<!DOCTYPE html>\n<html lang="{code}">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{top}"
            f"<h1>{html.escape(title)}</h1>\n{body}</body>\n</html>\n")


def items(values, tag="ul"):
    return f"<{tag}>\n" + "".join(f"<li>{v}</li>\n" for v in values) + f"</{tag}>\n"


def image(lang, picture):
    suffix = "chinese" if lang == "zh" else "english"
    prefix = "images/" if lang == "zh" else "../images/"
    return f'<p><img src="{prefix}{picture}-{suffix}.png" width="640" alt="{picture}"></p>\n'


def load_json(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise HelpDataError(f"{path}: {error}") from None


def load_pages(folder=PAGES):
    """The pages in the order of their data files' names, each checked to have
    every field the page shape needs in both languages."""
    pages = []
    for path in sorted(folder.glob("*.json")):
        page = load_json(path)
        missing = [key for key in PAGE_KEYS if not isinstance(page, dict) or key not in page]
        for lang in LANGUAGES:
            texts = page.get(lang) if isinstance(page, dict) else None
            if isinstance(texts, dict):
                missing += [f"{lang}.{key}" for key in TEXT_KEYS if key not in texts]
                missing += [f"{lang}.{key} (a list)" for key in LIST_KEYS
                            if key in texts and not isinstance(texts[key], list)]
        if isinstance(page, dict):
            missing += section_faults(page.get("sections", []))
        if missing:
            raise HelpDataError(f"{path}: missing {', '.join(missing)}")
        pages.append(page)
    if not pages:
        raise HelpDataError(f"{folder}: no page data (*.json)")
    return pages


SECTION_ID = re.compile(r"[a-z0-9][a-z0-9-]*")


def section_faults(sections):
    """What the sections of a page lack: each needs a distinct id of lower-case
    letters, digits and dashes, and in each language a title and a list of texts."""
    if not isinstance(sections, list):
        return ["sections (a list)"]
    faults, seen = [], set()
    for n, section in enumerate(sections, 1):
        sid = section.get("id") if isinstance(section, dict) else None
        if not isinstance(sid, str) or not SECTION_ID.fullmatch(sid) or sid in seen:
            faults.append(f"sections[{n}].id (distinct, [a-z0-9-])")
        seen.add(sid)
        for lang in LANGUAGES:
            texts = section.get(lang) if isinstance(section, dict) else None
            if not isinstance(texts, dict) or "title" not in texts:
                faults.append(f"sections[{n}].{lang}.title")
            if not isinstance(texts, dict) or not isinstance(texts.get("text"), list):
                faults.append(f"sections[{n}].{lang}.text (a list)")
    return faults


def render_sections(lang, sections):
    """The dialogs of a page's window, each under a heading a help button opens
    the page at (an id for browsers, a named anchor for the program's viewer)."""
    return "".join(f'<h2 id="{s["id"]}"><a name="{s["id"]}"></a>{s[lang]["title"]}</h2>\n'
                   f'{items(s[lang]["text"])}' for s in sections)


def render_page(lang, page, labels):
    """One window's help page in one language, from its data."""
    t = page[lang]
    body = (f"<h2>{labels['purpose']}</h2>\n<p>{t['purpose']}</p>\n"
            f"<h2>{labels['picture']}</h2>\n{image(lang, page['picture'])}"
            f"<h2>{labels['inputs']}</h2>\n{items(t['inputs'])}"
            f"<h2>{labels['steps']}</h2>\n{items(t['steps'], 'ol')}"
            f"<h2>{labels['results']}</h2>\n{items(t['results'])}"
            f"{render_sections(lang, page.get('sections', []))}")
    return page_html(lang, labels, t["title"], body, True)


def render_contents(lang, pages, c, labels):
    """The contents page: the program in a few lines and a link to every page."""
    links = [f'<a href="{html.escape(p["file"])}">{html.escape(p[lang]["title"])}</a>' for p in pages]
    body = (f"<p>{c['intro']}</p>\n{image(lang, 'main-window')}<h2>{c['flowTitle']}</h2>\n{items(c['flow'])}"
            f"<h2>{c['list']}</h2>\n{items(links)}<p>{c['key']}</p>\n")
    return page_html(lang, labels, c["title"], body, False)


def build(pages_folder=PAGES):
    """The files to write: relative path -> bytes."""
    pages = load_pages(pages_folder)
    site = load_json(SITE)
    out = {}
    for lang, folder in LANGUAGES.items():
        labels = site["labels"][lang]
        for page in pages:
            out[folder + page["file"]] = render_page(lang, page, labels).encode()
        out[folder + "index.html"] = render_contents(lang, pages, site["contents"][lang], labels).encode()
    pictures = {p["picture"] for p in pages} | {"main-window"}
    for picture in sorted(pictures):
        for suffix in ("chinese", "english"):
            name = f"{picture}-{suffix}.png"
            out["images/" + name] = (SHOTS / name).read_bytes()
    return out


def main():
    try:
        files = build()
    except HelpDataError as error:
        print("help data:", error, file=sys.stderr)
        return 2
    if "--check" in sys.argv[1:]:
        stale = [name for name, data in files.items()
                 if not (HELP / name).is_file() or (HELP / name).read_bytes() != data]
        for name in stale:
            print("stale or missing:", HELP / name)
        return 1 if stale else 0
    if HELP.exists():
        shutil.rmtree(HELP)
    for name, data in files.items():
        target = HELP / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
    print(f"{len(files)} files written under {HELP}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
