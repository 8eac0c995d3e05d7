#!/usr/bin/env python3
"""Serves the built site on this machine as a static host should: each file
with its type, and the gzip copy the site builder wrote beside a file
(NAME.gz) to a browser that accepts gzip, saying so to caches (Vary) on
every reply of such a file; over connections that stay open; files whose
names carry their digest cached for good, the others checked with the
server each time (Last-Modified, and 304 when unchanged), and errors never
kept.

usage: serve.py SITE_DIR [PORT]   (port 0: any free port; the line
"Serving HTTP on ... port N" says which)
"""
import datetime
import email.utils
import functools
import http
import http.server
import os
import re
import sys

# A name the site builder gave a file from its content: NAME.DIGEST.EXT.
DIGEST_NAME = re.compile(r'\.[0-9a-f]{10}\.[a-z0-9]+$')


def cache_control(path):
    """A file named by its digest never changes; any other may, with the
    next build."""
    if DIGEST_NAME.search(path):
        return 'public, max-age=31536000, immutable'
    return 'no-cache'


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip: named, or left to `*`,
    with a weight above 0 (gzip;q=0 refuses it)."""
    weights = {}
    for part in header.split(','):
        name, *params = [p.strip() for p in part.split(';')]
        weight = 1.0
        for param in params:
            key, _, value = param.partition('=')
            if key.strip().lower() == 'q':
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if name:
            weights[name.lower()] = weight
    return weights.get('gzip', weights.get('x-gzip', weights.get('*', 0.0))) > 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Every reply says its length, so a connection serves request after
    # request instead of one each.
    protocol_version = 'HTTP/1.1'
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.webmanifest': 'application/manifest+json',
        '.webp': 'image/webp',
        '.woff2': 'font/woff2',
    }

    # What the reply in progress is: its status, how long the file it serves
    # may be kept, and whether its body depends on Accept-Encoding. A
    # handler serves every request of its connection, so each reply starts
    # afresh (reset once its headers are out).
    status = None
    cached_as = None
    varies = False

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        if self.status is not None and self.status >= 400:
            # An error is asked again next time: a missing digest-named
            # file may well be there after the next build.
            self.send_header('Cache-Control', 'no-store')
        else:
            if self.cached_as:
                self.send_header('Cache-Control', self.cached_as)
            if self.varies:
                self.send_header('Vary', 'Accept-Encoding')
        self.status, self.cached_as, self.varies = None, None, False
        super().end_headers()

    def send_head(self):
        self.status, self.cached_as, self.varies = None, None, False
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        # A file whose gzip copy the site holds is sent either way, by what
        # the browser accepts; caches are told so on every reply of it.
        packed = path + '.gz'
        self.cached_as = cache_control(path)
        self.varies = os.path.isfile(packed)
        if not self.varies or not accepts_gzip(self.headers.get('Accept-Encoding', '')):
            return super().send_head()
        try:
            f = open(packed, 'rb')
        except OSError:
            return super().send_head()
        try:
            stat = os.fstat(f.fileno())
            if self.unchanged_since_asked(stat.st_mtime):
                f.close()
                self.send_response(http.HTTPStatus.NOT_MODIFIED)
                self.end_headers()
                return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(stat.st_size))
            self.send_header('Last-Modified', self.date_time_string(stat.st_mtime))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def unchanged_since_asked(self, mtime):
        """Whether the browser's copy, by its If-Modified-Since, is as new as
        a file changed at `mtime`: as the plain files are judged, an
        If-None-Match (which this server never answers) or a date that is not
        one leave the question open."""
        asked = self.headers.get('If-Modified-Since')
        if asked is None or 'If-None-Match' in self.headers:
            return False
        try:
            since = email.utils.parsedate_to_datetime(asked)
        except (TypeError, IndexError, OverflowError, ValueError):
            return False
        if since.tzinfo is None:
            since = since.replace(tzinfo=datetime.timezone.utc)
        changed = datetime.datetime.fromtimestamp(mtime, datetime.timezone.utc).replace(microsecond=0)
        return changed <= since


def main(site, port):
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        host, bound = server.server_address[:2]
        print(f'Serving HTTP on {host} port {bound} (http://{host}:{bound}/) ...', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8766)
