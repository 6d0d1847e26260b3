# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Writes the service worker (web/sw.js) into the web build with the files it keeps and its cache
# named by a hash of them, so that every build that changes one of them is a new worker with a
# new cache.
#   cmake -DSOURCE=web/sw.js -DDIR=build-web -P web/stamp-worker.cmake
set(files index.html start.js zarvok.css controls.css recording.js board.js best.js zarvok.js
          zarvok.wasm speaker.js zarvok-runs.js zarvok-runs.wasm manifest.webmanifest icon-180.png
          icon-192.png icon-512.png host.json)
set(hashes "")
set(ZARVOK_WEB_FILES "'./'")
foreach(name ${files})
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND ZARVOK_WEB_FILES ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ZARVOK_WEB_VERSION)
configure_file("${SOURCE}" "${DIR}/sw.js" @ONLY)
