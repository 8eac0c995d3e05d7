#!/usr/bin/env python3
"""Prints every character the game can write, for cutting the page's fonts;
with --kai, those of the few texts in the Kai face.

The game's texts are string literals of its C++ sources (captions, messages,
names, the statistics lines, the box), and figures built from digits; the
page adds its own words in its HTML and script. Comments, #include lines and
the diagnostics written to standard error are not shown to a player.
"""
import pathlib
import re
import sys

LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
UNSHOWN = re.compile(r'^\s*#\s*include|fprintf|snprintf|std::abort|unknown\(')
# Control names, picture files and printf formats are never shown.
NAME = re.compile(r'[A-Za-z_][A-Za-z0-9_]*|[\w.]*\.png|.*%[-.*\d]*[a-z].*')
# Figures: whole numbers, the punching rate (e.g. 99.89%), plus signs of levels.
FIGURES = set('0123456789.%+-/ ')


# Literals that are no text: the line breaker's tables of the marks a line
# may not start or end with. A mark is written where a text has it, and is
# gathered from that text; the tables list marks no text may ever use.
NOT_TEXT = {
    'src/ui/text_layout.cpp': re.compile(r'constexpr std::string_view kNoLine(?:Start|End)\[\] = \{.*?\};', re.S),
}


def cpp_text(path, root):
    chars = set()
    source = COMMENT.sub('', path.read_text(encoding='utf-8'))
    relative = path.relative_to(root).as_posix()
    if relative in NOT_TEXT:
        source, found = NOT_TEXT[relative].subn('', source)
        if not found:
            sys.exit('glyphs.py: the line breaker\'s tables are not where they were in %s' % relative)
    for line in source.splitlines():
        if UNSHOWN.search(line):
            continue
        for literal in LITERAL.findall(line):
            if NAME.fullmatch(literal):
                continue
            chars.update(re.sub(r'\\[rnt"\\]', '', literal))
    return chars


def page_text(path):
    # Only the page's own Chinese words; its Latin letters come from the
    # game's texts or fall back to any face.
    return {c for c in path.read_text(encoding='utf-8') if ord(c) > 0x7F}


# The Kai face writes three texts only: the start dialog's credit text, the
# heading of the profession choice and the consumption summary, whose lines
# name the materials of every tier. Its cut holds those, a tenth of the
# characters the Song face needs. The table test of the Kai texts
# (KaiCharacters in the tests) finds any text these patterns miss.
KAI_SOURCES = [
    ('src/ui/controls.cpp', re.compile(r'kCreditText =.*?;', re.S)),
    ('src/ui/controls.cpp', re.compile(r'[^\n]*Face::Kai[^\n]*')),
    ('src/model/statistics.cpp', re.compile(r'std::string summaryText\(.*?\n\}', re.S)),
    ('src/model/catalogue.cpp', re.compile(r'kTierMaterials = \{.*?\};', re.S)),
]


def kai_text(root):
    chars = set(FIGURES)
    for source, pattern in KAI_SOURCES:
        found = pattern.findall(COMMENT.sub('', pathlib.Path(root, source).read_text(encoding='utf-8')))
        if not found:
            sys.exit('glyphs.py: no Kai text found in %s' % source)
        for text in found:
            for literal in LITERAL.findall(text):
                if not NAME.fullmatch(literal):
                    chars.update(re.sub(r'\\[rnt"\\]', '', literal))
    return chars


def header(chars, out, name='kWrittenCharacters', what='Every character the game and its advisor write'):
    """The characters as a C++ header, for the desktop's choice of a face."""
    text = ''.join(sorted(chars)).replace('\\', '\\\\').replace('"', '\\"')
    body = ('#pragma once\n// %s, made by src/web/glyphs.py.\n' % what +
            'namespace furnace {\ninline constexpr const char* %s = "' % name + text + '";\n}\n')
    out = pathlib.Path(out)
    if not out.exists() or out.read_text(encoding='utf-8') != body:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(body, encoding='utf-8')


def main(root, folders, out=None, kai=False):
    if kai:
        chars = {c for c in kai_text(root) if c.isprintable()}
        if out:
            header(chars, out, 'kKaiCharacters', 'Every character the Kai face writes')
        else:
            sys.stdout.write(''.join(sorted(chars)) + '\n')
        return
    chars = set(FIGURES)
    for folder in folders:
        base = pathlib.Path(root, folder)
        for path in sorted(base.rglob('*')):
            if path.suffix in ('.cpp', '.h'):
                chars |= cpp_text(path, pathlib.Path(root))
            elif path.suffix in ('.html', '.js'):
                chars |= page_text(path)
    chars = {c for c in chars if c.isprintable()}
    if out:
        header(chars, out)
    else:
        sys.stdout.write(''.join(sorted(chars)) + '\n')


if __name__ == '__main__':
    args = sys.argv[1:]
    out = None
    kai = False
    if args and args[0] == '--kai':
        kai, args = True, args[1:]
    if len(args) > 1 and args[0] == '--header':
        out, args = args[1], args[2:]
    if len(args) < (1 if kai else 2):
        sys.exit('usage: glyphs.py [--kai] [--header FILE] ROOT [FOLDER...]')
    main(args[0], args[1:], out, kai)
