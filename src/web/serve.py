#!/usr/bin/env python3
"""Serves the built site on this machine as a static host should: each file
with its type, and the gzip copy the site builder wrote beside a file
(NAME.gz) to a browser that accepts gzip.

usage: serve.py SITE_DIR [PORT]   (port 0: any free port; the line
"Serving HTTP on ... port N" says which)
"""
import functools
import http.server
import os
import sys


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
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.webmanifest': 'application/manifest+json',
        '.webp': 'image/webp',
        '.woff2': 'font/woff2',
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()
            path = os.path.join(path, 'index.html')
        packed = path + '.gz'
        accepts = accepts_gzip(self.headers.get('Accept-Encoding', ''))
        if not accepts or not os.path.isfile(path) or not os.path.isfile(packed):
            return super().send_head()
        try:
            f = open(packed, 'rb')
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f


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
