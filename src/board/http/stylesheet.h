// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board's pages' one stylesheet, served by the board at /board.css: their policy takes no
// style from anywhere else, and none written into a page.

namespace board::http {

extern const char kStylesheet[];

} // namespace board::http
