/*
 * Holds the dashboard's CSS as one constant string, which TDashboardPage::Page copies unescaped
 * into the page's style element. The selectors rely on the class names the page writer emits, such
 * as "card wide", "toc", "h", "l1", "l2", "n" and "limit", so a class has to be renamed on both
 * sides. Colours are custom properties set on :root; the rules below use them through var(), and
 * the dark and print forms mostly just set them again.
 */
#include "grid/dashboard_style.h"

namespace tarnbeck {

// The order of the blocks matters: the :root rules weigh the same, so the later one wins. Print
// comes last and so puts black text on white even when the dark colours apply; it leaves --accent,
// --failed and --users as they were. The card grid needs no breakpoint: at 360 px the padding of 8
// px a side leaves 344 px, enough for two columns of 150 px and a gap of 12 px, but not for three.
// The page's content policy admits images from data: addresses only and no fonts, so a rule that
// loads a file would have no effect.
const std::string_view kDashboardStyle = R"css(
:root{--bg:#f6f7f9;--panel:#fff;--text:#1d2330;--muted:#5d6677;--line:#dde1e8;--stripe:#f3f5f8;
--accent:#2f6fd6;--failed:#d64541;--users:#1b9a6c;color-scheme:light dark}
@media (prefers-color-scheme:dark){:root{--bg:#14171c;--panel:#1d2129;--text:#e4e7ec;--muted:#9aa3b2;
--line:#333a46;--stripe:#232834;--accent:#6ea0ff;--failed:#ff7b72;--users:#3ccf98}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--text);font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,
"Helvetica Neue",Arial,sans-serif}
header,main,nav.toc,section.cards,footer{max-width:1400px;margin:0 auto;padding:0 16px}
header{padding-top:20px}
h1{font-size:1.6rem;margin:0 0 2px}
h2{font-size:1.2rem;margin:0 0 10px}
h3{font-size:.85rem;margin:0 0 4px;color:var(--muted);text-transform:uppercase;letter-spacing:.04em}
.period{margin:0 0 16px;color:var(--muted)}
a{color:var(--accent)}
section.cards{display:grid;grid-template-columns:repeat(auto-fit,minmax(150px,1fr));gap:12px;margin-bottom:16px}
.card{background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:12px 14px}
.card .figure{display:block;font-size:1.4rem;font-weight:600;overflow-wrap:anywhere}
.card .name{color:var(--muted);font-size:.85rem}
.card.wide .figure{font-size:1.1rem}
nav.toc>div{background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:12px 14px;
display:grid;grid-template-columns:repeat(auto-fit,minmax(170px,1fr));gap:12px;margin-bottom:16px}
nav.toc ul{list-style:none;margin:0;padding:0}
nav.toc li{margin:2px 0}
section.report{background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:14px;margin:0 0 16px}
.chart{margin:0 0 12px}
.chart svg{width:100%;height:auto;max-height:340px;display:block;overflow:hidden}
.chart svg.bars{max-height:none}
.chart text{fill:var(--text);font-size:12px}
.chart text.axis{fill:var(--muted);font-size:11px}
.chart text.label{font-size:13px}
.chart .grid{stroke:var(--line);stroke-width:1}
.chart rect.bar{fill:var(--accent)}
.chart polyline{fill:none;stroke-width:2}
.chart polyline.failed{stroke:var(--failed)}
.chart polyline.users{stroke:var(--users)}
.chart circle.failed{fill:var(--failed)}
.chart circle.users{fill:var(--users)}
.legend{font-size:.85rem;color:var(--muted)}
.legend .key{margin-right:14px;white-space:nowrap}
.legend .key::before{content:"";display:inline-block;width:10px;height:10px;border-radius:2px;margin-right:5px;
background:var(--accent)}
.legend .key.failed::before{background:var(--failed)}
.legend .key.users::before{background:var(--users)}
.table-wrap{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-size:.9rem}
th,td{padding:4px 8px;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
td{overflow-wrap:anywhere}
td:not(.n){min-width:8em}
th{color:var(--muted);font-weight:600;white-space:nowrap}
td.n,th.n{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
tbody tr:nth-child(even){background:var(--stripe)}
tr.h td{font-weight:600}
tr.l1 td:first-child{padding-left:24px}
tr.l2 td:first-child{padding-left:40px}
details{margin-top:8px}
summary{cursor:pointer;color:var(--accent)}
.limit{color:var(--muted);font-size:.85rem;margin:8px 0 0}
footer{color:var(--muted);font-size:.85rem;padding-bottom:24px}
@media (max-width:600px){body{font-size:14px}header,main,nav.toc,section.cards,footer{padding:0 8px}
section.report{padding:10px}th,td{padding:3px 5px}h1{font-size:1.3rem}}
@media print{:root{--bg:#fff;--panel:#fff;--text:#000;--muted:#444;--line:#bbb;--stripe:#f2f2f2}
body{font-size:10pt}nav.toc{display:none}section.report{border:none;padding:0;break-before:page}
.cards{break-inside:avoid}.chart{break-inside:avoid}tr{break-inside:avoid}
a{color:inherit;text-decoration:none}}
)css";

}  // namespace tarnbeck
