// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/stylesheet.h"

namespace board::http {

// The game's colours: black, its dials' light blue, white for what matters. On a phone's
// narrow screen a table keeps the columns that say who and how much; the others (class "more")
// are on the run's page.
const char kStylesheet[] = R"css(
html { background: #000; color: #ccc; font: 16px/1.4 system-ui, sans-serif; }
body { margin: 0 auto; max-width: 60rem; padding: 0 0.75rem; }
a { color: #55f; }
a:visited { color: #88f; }
header { display: flex; justify-content: space-between; align-items: baseline;
         padding: 0.75rem 0; border-bottom: 1px solid #333; }
header a { color: #fff; font-weight: bold; text-decoration: none; }
header .play { border: 1px solid #55f; border-radius: 0.3rem; padding: 0.2rem 0.8rem; }
h1 { color: #fff; font-size: 1.6rem; margin: 1rem 0 0.5rem; }
h1 span { color: #aaa; font-weight: normal; }
.tabs { display: flex; flex-wrap: wrap; gap: 0.4rem; margin: 0.5rem 0; }
.tabs a { padding: 0.35rem 0.7rem; border: 1px solid #333; border-radius: 0.3rem;
          text-decoration: none; color: #ccc; }
.tabs a[aria-current] { border-color: #55f; color: #fff; background: #112; }
table { border-collapse: collapse; width: 100%; margin: 0.75rem 0; }
th, td { padding: 0.4rem 0.5rem; text-align: left; border-bottom: 1px solid #222; }
th { color: #888; font-weight: normal; font-size: 0.85rem; }
td.score { color: #fff; font-variant-numeric: tabular-nums; }
td small { color: #888; }
.since, .empty, .problem, footer { color: #888; }
.actions { display: flex; flex-wrap: wrap; gap: 0.6rem; align-items: center; }
.button { display: inline-block; padding: 0.5rem 1.2rem; border: 1px solid #55f;
          border-radius: 0.3rem; color: #fff; text-decoration: none; background: #112; }
.pager { display: flex; gap: 1rem; align-items: baseline; margin: 0.5rem 0 1rem; }
footer { font-size: 0.8rem; border-top: 1px solid #333; margin-top: 2rem; padding: 0.75rem 0; }
@media (max-width: 36rem) {
  .more { display: none; }
  th, td { padding: 0.4rem 0.3rem; }
  .tabs a { padding: 0.5rem 0.6rem; }
}
)css";

} // namespace board::http
