#!/usr/bin/env python3
"""Puts the browser's site together: the page, the module, the pictures and
the two faces cut down to the game's glyphs.

usage: make_site.py SOURCE_ROOT MODULE_DIR SITE_DIR CACHE_DIR

Pictures become lossless WebP where that is smaller (cwebp -lossless -exact
keeps every pixel, transparent ones included); files with the same content
are stored once. The page's scripts are bundled into one (esbuild). Every
file whose content can change is named by its digest; the page learns those
names, and which pictures exist at 1x and 2x, from a table written into
index.html, as is style.css. Only index.html, sw.js, the manifest and the icons keep their
names.
"""
import concurrent.futures
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

SONG = '/usr/share/fonts/truetype/arphic/uming.ttc'
FACES = {
    # file in the site: (Debian's font file, face in a collection or None,
    # whose characters). The game's Song face holds all it writes, its Kai
    # face the few texts drawn in it, and the page's own cut of the Song face
    # the words of its HTML: the buttons and the strip show in a few KiB
    # while the game's faces still come.
    'song.woff2': (SONG, 0, 'game'),
    'kai.woff2': ('/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf', None, 'kai'),
    'page.woff2': (SONG, 0, 'page'),
}
LICENCES = {
    'ARPHICPL.TXT': '/usr/share/doc/fonts-arphic-uming/license/english/ARPHICPL.TXT.gz',
    'copyright-uming.txt': '/usr/share/doc/fonts-arphic-uming/copyright',
    'copyright-gkai00mp.txt': '/usr/share/doc/fonts-arphic-gkai00mp/copyright',
}
GAME_SOURCES = ['src/model', 'src/ui', 'src/panels', 'src/flow', 'src/advisor', 'src/session', 'src/web/page']
# The page's own colour, for the phone's bars around it.
THEME = '#141110'


def stamped(source, folder, data=None):
    """Puts a file in `folder` under a name carrying its content's digest,
    NAME.DIGEST.EXT: a file of another content gets another name, so a host
    may let browsers keep such files for good. Returns the new path."""
    data = source.read_bytes() if data is None else data
    stem, dot, ext = source.name.rpartition('.')
    target = folder / ('%s.%s.%s' % (stem, hashlib.sha256(data).hexdigest()[:10], ext))
    target.write_bytes(data)
    return target


def newer(target, *sources):
    return not target.exists() or any(s.stat().st_mtime > target.stat().st_mtime for s in sources)


def has_alpha(data):
    # The colour type in the PNG header: 4 grey and 6 colour with alpha.
    return data[25] in (4, 6)


def webp_of(png, cache):
    """The picture as lossless WebP, converted once per content into the cache.

    The first screen comes from the 1x pictures, so they get the smallest
    files (-z 9); the 2x ones come after it, and -z 8 makes them in a fifth
    of the time for some 7 % more bytes.
    """
    effort = '8' if png.name.endswith('@2x.png') else '9'
    digest = hashlib.sha1(png.read_bytes()).hexdigest()[:12]
    webp = cache / (digest + '-z' + effort + '.webp')
    if not webp.exists():
        partial = cache / (png.name + '.part')
        subprocess.run(['cwebp', '-quiet', '-lossless', '-exact', '-z', effort, str(png), '-o', str(partial)],
                       check=True)
        partial.replace(webp)
    return webp


# A picture this large at 1x that has an @2x copy gets a lossy preview for
# the first frame of a dense screen: there the 1x copy is only a stand-in,
# scaled up, until the @2x one comes, and its lossless bytes would be most
# of what comes before that frame.
PREVIEW_FROM = 64 * 1024


def preview_of(png, assets_out, cache):
    digest = hashlib.sha1(png.read_bytes()).hexdigest()[:12]
    webp = cache / (digest + '-q85.webp')
    if not webp.exists():
        partial = cache / (png.name + '.part')
        subprocess.run(['cwebp', '-quiet', '-q', '85', '-m', '6', str(png), '-o', str(partial)], check=True)
        partial.replace(webp)
    preview = cache / (png.name[:-len('.png')] + '.preview.webp')
    shutil.copyfile(webp, preview)
    return stamped(preview, assets_out).name


def picture_file(png, assets_out, cache, stored):
    """Stores one picture once per content; returns the site's file name.

    Pictures with an alpha channel stay PNG: the page decodes those itself
    to blend their translucent pixels exactly as the desktop does.
    """
    data = png.read_bytes()
    digest = hashlib.sha1(data).hexdigest()[:12]
    if digest in stored:
        return stored[digest]
    if has_alpha(data):
        name = stamped(png, assets_out, data).name
        stored[digest] = name
        return name
    webp = webp_of(png, cache)
    if webp.stat().st_size < len(data):
        plain = cache / (png.name[:-len('.png')] + '.webp')
        shutil.copyfile(webp, plain)
        name = stamped(plain, assets_out).name
    else:
        name = stamped(png, assets_out, data).name
    stored[digest] = name
    return name


def pictures(root, site, cache):
    assets_out = site / 'assets'
    shutil.rmtree(assets_out, ignore_errors=True)
    assets_out.mkdir(parents=True)
    # The slow part, lossless WebP at its best compression, on every core.
    opaque = sorted((png for png in (root / 'assets').glob('*.png')
                     if not png.name.startswith('icon-') and not has_alpha(png.read_bytes())),
                    key=lambda png: -png.stat().st_size)
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        list(pool.map(lambda png: webp_of(png, cache), opaque))
    stored = {}
    files = {}
    for png in sorted((root / 'assets').glob('*.png')):
        if png.name.endswith('@2x.png') or png.name.startswith('icon-'):
            continue
        dense = png.with_name(png.name[:-len('.png')] + '@2x.png')
        files[png.name] = [picture_file(png, assets_out, cache, stored),
                           picture_file(dense, assets_out, cache, stored) if dense.exists() else None]
        if dense.exists() and (assets_out / files[png.name][0]).stat().st_size > PREVIEW_FROM:
            files[png.name].append(preview_of(png, assets_out, cache))
    for icon in [root / 'assets' / 'icon.png', *sorted((root / 'assets').glob('icon-*.png'))]:
        shutil.copyfile(icon, site / icon.name)
    return files


def page_words(root):
    """The words the page's HTML shows: its body, comments left out."""
    html = (root / 'src/web/page/index.html').read_text(encoding='utf-8')
    return re.sub(r'<!--.*?-->', '', html[html.index('<body>'):], flags=re.S)


def fonts(root, site, cache):
    """Cuts the faces (once per set of characters, into the cache) and puts
    them in the site under names carrying their digests; returns those names."""
    out = site / 'fonts'
    out.mkdir(parents=True, exist_ok=True)
    cut = cache / 'fonts'
    cut.mkdir(parents=True, exist_ok=True)
    folders = [f for f in GAME_SOURCES if (root / f).exists()]
    script = [sys.executable, str(root / 'src/web/glyphs.py')]
    texts = {
        'game': subprocess.run([*script, str(root), *folders], check=True, capture_output=True, text=True).stdout,
        'kai': subprocess.run([*script, '--kai', str(root)], check=True, capture_output=True, text=True).stdout,
        'page': ''.join(sorted({c for c in page_words(root) if ord(c) > 0x7F and c.isprintable()})) + '\n',
    }
    names = {}
    for name, (source, number, which) in FACES.items():
        target = cut / name
        text_file = cache / ('glyphs-%s.txt' % which)
        if not text_file.exists() or text_file.read_text(encoding='utf-8') != texts[which]:
            text_file.write_text(texts[which], encoding='utf-8')
        if not newer(target, text_file, pathlib.Path(source)):
            continue
        # Outlines only: the browser draws them antialiased as the desktop
        # does, and hinting and bitmap strikes would only add bytes.
        command = ['pyftsubset', source, '--text-file=' + str(text_file), '--flavor=woff2',
                   '--output-file=' + str(target), '--no-hinting', '--layout-features=',
                   '--drop-tables+=EBDT,EBLC,EBSC,gasp,BDF,FFTM,mort', '--name-IDs=*', '--name-languages=*']
        if number is not None:
            command.append('--font-number=%d' % number)
        # fonttools warns about the tables it drops; only a failure is news.
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(done.stderr)
    for name in FACES:
        names['fonts/' + name] = 'fonts/' + stamped(cut / name, out).name
    for name, source in LICENCES.items():
        data = pathlib.Path(source).read_bytes()
        if source.endswith('.gz'):
            data = gzip.decompress(data)
        (out / name).write_bytes(data)
    return names


def name_and_version(root):
    """The game's name and version, as the window's title says them."""
    name = re.search(r'windowTitle\(\) \{ return "([^"]+)"', (root / 'src/ui/controls.cpp').read_text(encoding='utf-8'))
    version = re.search(r'project\(furnace-sim VERSION ([0-9.]+)', (root / 'CMakeLists.txt').read_text(encoding='utf-8'))
    if not name or not version:
        sys.exit('make_site.py: cannot find the window title')
    return name.group(1), version.group(1)


def sizes(root):
    """The game's and the advisor's sizes in logical pixels, from the
    constants the module is built with."""
    found = {}
    for key, (source, name) in {'width': ('src/ui/controls.h', 'kClientWidth'),
                                'height': ('src/ui/controls.h', 'kClientHeight'),
                                'advisor': ('src/session/advisor_panel.h', 'kAdvisorWidth')}.items():
        m = re.search(r'constexpr (?:int|double) %s = ([0-9]+);' % name, (root / source).read_text(encoding='utf-8'))
        if not m:
            sys.exit('make_site.py: cannot find %s in %s' % (name, source))
        found[key] = int(m.group(1))
    return found


def welcome_pictures(root):
    """The pictures of a fresh game's first frame: the background and the
    single pictures the control table shows from the start. The page fetches
    them before its module is ready to say so (the ratio test checks that
    this list is that frame's)."""
    source = (root / 'src/ui/controls.cpp').read_text(encoding='utf-8')
    shown = re.findall(r'add\(shown\(picture\("([^"]+)", -1,', source)
    if not shown:
        sys.exit('make_site.py: no picture shown from the start in the control table')
    return ['background.png'] + [name + '.png' for name in shown]


def first_layout(page):
    """The script that lays the page out before any module runs: layout.js
    and the advisor's remembered choice from keys.js, as one classic script,
    so that the first layout is the one the page applies. The background's
    fetch is left to the page's script: on a phone's processor that script
    runs well before the module and the Kai face are in, and the page's first
    paint is not held up by a fetch it does not need."""
    parts = []
    for name in ('layout.js', 'keys.js'):
        text = (page / name).read_text(encoding='utf-8')
        if re.search(r'^import ', text, flags=re.M):
            sys.exit('make_site.py: %s imports; the first layout cannot hold it' % name)
        parts.append(re.sub(r'^export ', '', text, flags=re.M))
    start = """
showLayout(fit(viewport(), advisorWanted()));
"""
    return '(() => {\n"use strict";\n%s%s})();' % ('\n'.join(parts), start)


def manifest(root, site):
    """What a phone needs to put the game on its home screen."""
    name, _ = name_and_version(root)
    short = re.sub(r'^[A-Za-z]+', '', name)
    icons = [{'src': p.name, 'sizes': '%sx%s' % (p.stem[5:], p.stem[5:]), 'type': 'image/png'}
             for p in sorted(site.glob('icon-*.png'), key=lambda p: int(p.stem[5:]))]
    data = {'name': name, 'short_name': short or name, 'lang': 'zh-CN', 'start_url': './', 'scope': './',
            'display': 'standalone', 'background_color': THEME, 'theme_color': THEME, 'icons': icons}
    (site / 'manifest.webmanifest').write_text(json.dumps(data, ensure_ascii=False, indent=1) + '\n',
                                                encoding='utf-8')


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def worker(page, site):
    """The service worker: every file the page may fetch with its digest, and
    the build's name, a digest of them all, which names its cache."""
    files = {}
    for path in sorted(site.rglob('*')):
        relative = path.relative_to(site).as_posix()
        if path.is_file() and path.suffix.lower() not in ('.gz', '.txt') and relative != 'sw.js':
            files[relative] = digest(path)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    listing = {'build': build, 'files': files}
    text = (page / 'sw.js').read_text(encoding='utf-8')
    (site / 'sw.js').write_text(text.replace('@SITE@', json.dumps(listing, indent=0, sort_keys=True)),
                                encoding='utf-8')


# What a static host should send compressed: the text and the module. The
# pictures and faces are compressed already.
PACKED = ('.html', '.js', '.css', '.wasm', '.webmanifest', '.json')


def pack(site):
    """Writes NAME.gz beside each file a host should compress, for hosts that
    serve such copies as they are (tools/web.sh does)."""
    for path in sorted(site.rglob('*')):
        if path.suffix in PACKED and path.is_file():
            with open(path.with_name(path.name + '.gz'), 'wb') as out:
                with gzip.GzipFile(filename='', mode='wb', fileobj=out, compresslevel=9, mtime=0) as z:
                    z.write(path.read_bytes())
        elif path.suffix == '.gz' and path.with_suffix('').suffix not in PACKED:
            path.unlink()


def bundle(page, entry, site, cache):
    """A script of the page with every module it imports, as one minified
    file: one request and one parse on a phone's slow processor instead of a
    round of them per module."""
    out = cache / 'bundle' / entry
    subprocess.run(['esbuild', str(page / entry), '--bundle', '--format=esm', '--minify', '--target=es2020',
                    '--log-level=warning', '--outfile=' + str(out)], check=True)
    return stamped(out, site).name


def refer(text, old, new):
    """The text with its one reference to a file of the site renamed."""
    if text.count(old) != 1:
        sys.exit('make_site.py: %s is referred to %d times, not once' % (old, text.count(old)))
    return text.replace(old, new)


def index(root, page, names, table, style):
    text = (page / 'index.html').read_text(encoding='utf-8')
    for old in ('furnace.js', 'furnace.wasm', 'main.js'):
        text = refer(text, '"%s"' % old, '"%s"' % names[old])
    name, version = name_and_version(root)
    size = sizes(root)
    for key, value in (
            ('STYLE', style),
            ('PICTURES', json.dumps(table, separators=(',', ':'))),
            ('TITLE', name + version),
            ('NAME', name),
            ('THEME', THEME),
            ('SIZES', json.dumps({'game': {'width': size['width'], 'height': size['height']},
                                  'advisorWidth': size['advisor']})),
            ('FIRST_LAYOUT', first_layout(page)),
            ('SIZE_STYLE', ':root { --game-width: %dpx; --game-height: %dpx; }' % (size['width'], size['height'])),
            ('GAME_WIDTH', str(size['width'])),
            ('GAME_HEIGHT', str(size['height'])),
            ('ADVISOR_WIDTH', str(size['advisor']))):
        text = text.replace('@%s@' % key, value)
    return text


def main(root, module, site, cache):
    # Every build names its files anew: nothing of an older one stays.
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)
    cache.mkdir(parents=True, exist_ok=True)
    page = root / 'src/web/page'
    names = {name: stamped(module / name, site).name for name in ('furnace.js', 'furnace.wasm')}
    table = {'files': pictures(root, site, cache), 'first': welcome_pictures(root)}
    names.update(fonts(root, site, cache))
    names['png_worker.js'] = bundle(page, 'png_worker.js', site, cache)
    # What the page's script fetches by name, under the names of this build.
    table['site'] = {name: names[name] for name in ('furnace.wasm', 'png_worker.js')}
    names['main.js'] = bundle(page, 'main.js', site, cache)
    css = (page / 'style.css').read_text(encoding='utf-8')
    for face in FACES:
        css = refer(css, '"fonts/%s"' % face, '"%s"' % names['fonts/' + face])
    css = subprocess.run(['esbuild', '--loader=css', '--minify', '--log-level=warning'], input=css, check=True,
                         capture_output=True, text=True).stdout
    (site / 'index.html').write_text(index(root, page, names, table, css), encoding='utf-8')
    manifest(root, site)
    worker(page, site)
    pack(site)


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*(pathlib.Path(a).resolve() for a in sys.argv[1:]))
