// The game offline: on the first visit the whole site of one build is put in
// a cache named after the build, every file checked against the digest the
// site builder wrote; from then on the page's files come from that cache.
// A new build installs beside it and takes over only once no page of the
// old one is open, so a page never gets files of two builds.
"use strict";

// Filled in by make_site.py: { build, files: { path: SHA-256 } }.
const SITE = @SITE@;
const CACHE = "furnace-" + SITE.build;
const BASE = new URL("./", self.location).pathname;
// The page registers with ?dense=1 on screens that take the @2x pictures.
const DENSE = new URL(self.location).searchParams.get("dense") === "1";

const isDense = (path) => /@2x\.(?:[0-9a-f]{10}\.)?[a-z0-9]+$/.test(path);

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// A file of this build from the network, or null. The browser's own cache
// may hold an older build's copy: a wrong digest asks the server again.
async function fetchChecked(path) {
  for (const mode of ["default", "reload"]) {
    const response = await fetch(path, { cache: mode });
    if (!response.ok) return null;
    const body = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) === SITE.files[path]) return response;
  }
  return null;
}

async function fill() {
  const cache = await caches.open(CACHE);
  const wanted = Object.keys(SITE.files).filter((path) => DENSE || !isDense(path));
  await Promise.all(
    wanted.map(async (path) => {
      if (await cache.match(path)) return;
      const response = await fetchChecked(path);
      if (!response) throw new Error(`${path} could not be fetched as this build has it`);
      await cache.put(path, response);
    })
  );
}

self.addEventListener("install", (event) => event.waitUntil(fill()));

// The caches of other builds go once this one is in charge.
self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("furnace-") && k !== CACHE).map((k) => caches.delete(k))))
  );
});

async function serve(path) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(path);
  if (hit) return hit;
  // Not cached yet (an @2x picture after a move to a denser screen): this
  // build's copy only.
  const response = await fetchChecked(path);
  if (!response) return new Response("", { status: 503, statusText: "not in this build's cache" });
  await cache.put(path, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(BASE)) return;
  let path;
  try {
    path = decodeURIComponent(url.pathname.slice(BASE.length)) || "index.html";
  } catch (e) {
    return; // a malformed escape names no file of the site: the network answers
  }
  // Anything else is the network's; the listing's own keys only, not an
  // object's (constructor, toString).
  if (!Object.hasOwn(SITE.files, path)) return;
  event.respondWith(serve(path));
});
