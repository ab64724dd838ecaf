#!/usr/bin/env bash
# The chart pictures from the plots to the Word report, through the program
# (tools/matched-report: a buildup matched in the automatic simulation window,
# saved, the standard report exported from the report bar, on a fresh home):
# - with the shipped settings the saved document holds the simulation's log-log,
#   semi-log and history-match pictures, the straight-line window's log-log and
#   the model diagnosis's log-log under their catalogue captions, and the report
#   shows each of them as a figure with that caption;
# - the report names the model under its interpretation-model heading and its
#   results table gives the matched values of C, S and K and the derived flow
#   capacity and radius of investigation, each with a number in the model column
#   (the demonstration's buildup holds k = 0.05 um2 on 10 m: kh = 0.5 um2.m);
# - with the picture setting off, or missing from the user's file (the default
#   is off), neither the document nor the report holds a picture; so a setting
#   that does not reach the plots is caught both ways.
set -u
repo=$1
build=$2
out="$build/report-pictures-check"
rm -rf "$out"
fail() { echo "report-pictures-check: $*" >&2; exit 1; }
export BUILD_DIR=$build

# The pictures of a saved document: one "method<TAB>title" line each.
pictures() {
  "$build/bin/tinydb-dump" "$1" ChartInformationTable |
    awk -F'\t' 'f && NF >= 5 { print $3 "\t" $5 } /^  ChartTypeId\t/ { f = 1 }'
}

# The report's pictures and the captions that follow them.
read_report() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, docx
d = docx.Document(sys.argv[1])
paragraphs = d.paragraphs
pictures = 0
for i, p in enumerate(paragraphs):
    if p._p.xpath(".//pic:pic"):
        pictures += 1
        caption = next((q.text for q in paragraphs[i + 1:] if q.text.strip()), "")
        print("figure\t" + caption)
print("pictures\t%d" % pictures)
PY
}

# The paragraph after the interpretation-model heading, and the model column of
# the results table: "model<TAB>name", then "result<TAB>caption<TAB>value" a row.
read_results() {
  /usr/bin/python3 - "$1" "$2" 模型 Model <<'PY'
import sys, docx
d = docx.Document(sys.argv[1])
texts = [p.text.strip() for p in d.paragraphs if p.text.strip()]
heading = next(i for i, t in enumerate(texts) if t.endswith(sys.argv[2]))
print("model\t" + texts[heading + 1])
# The results table: two header rows, the column titles in the second; the model
# column found by its title, which begins with the model's word ("模型（拟合，结果）",
# "Model (match, answer)"; columns without a value are left out of the table).
for table in d.tables:
    rows = [[c.text for c in r.cells] for r in table.rows]
    model = [i for i, t in enumerate(rows[1]) if t.startswith(tuple(sys.argv[3:]))] if len(rows) > 2 else []
    if model:
        for r in rows[2:]:
            print("result\t%s\t%s" % (r[0], r[model[0]]))
PY
}

for language in chinese english; do
  case $language in
    chinese) heading="解释模型" model="均质无限大"
             results=("井筒储存系数(C)" "表皮系数(S)" "渗透率(K)" "地层系数(kh)	0.5000" "探测半径(ri)") ;;
    english) heading="Interpretation model" model="Vertical well, homogeneous, infinite model"
             results=("Wellbore storage coefficient(C)" "Skin factor(S)" "Permeability(K)"
                      "Flow capacity(kh)	0.5000" "Radius of investigation(ri)") ;;
  esac
  case $language in
    chinese) titles=("3	双对数图" "3	模拟分析半对数图" "3	历史拟合图" "1	双对数图" "0	双对数诊断图") ;;
    english) titles=("3	Log-log plot" "3	Simulation semilog plot" "3	History match plot"
                     "1	Log-log plot" "0	Log-log diagnostic plot") ;;
  esac
  dir="$out/shipped-$language"
  "$repo/tools/matched-report" "$dir" "$language" >"$out-$language.log" 2>&1 ||
    { cat "$out-$language.log" >&2; fail "the $language road ended with an error"; }
  stored="$(pictures "$dir/matched.tavix")"
  report="$(read_report "$dir/matched.docx")" || fail "the $language report cannot be read"
  # method<TAB>title: the analysis method the picture is stored under.
  for picture in "${titles[@]}"; do
    title="${picture#*	}"
    grep -qxF "$picture" <<<"$stored" ||
      fail "the $language document holds no picture \"$picture\": $stored"
    grep -q "^figure	.*$title\$" <<<"$report" ||
      fail "the $language report shows no figure \"$title\": $report"
  done
  values="$(read_results "$dir/matched.docx" "$heading")" ||
    fail "the $language report has no results or no model heading"
  grep -qxF "model	$model" <<<"$values" || fail "the $language report does not name the model: $values"
  for row in "${results[@]}"; do
    if [[ $row == *"	"* ]]; then
      grep -qxF "result	$row" <<<"$values" || fail "the $language results lack \"$row\": $values"
    else
      grep -qE "^result	${row//[()]/.}	[0-9.]+\$" <<<"$values" ||
        fail "the $language results give no value for \"$row\": $values"
    fi
  done
done

for setting in off missing; do
  dir="$out/$setting"
  "$repo/tools/matched-report" "$dir" chinese --picture-setting "$setting" >"$out-$setting.log" 2>&1 ||
    { cat "$out-$setting.log" >&2; fail "the road with the setting $setting ended with an error"; }
  stored="$(pictures "$dir/matched.tavix")"
  [[ -z $stored ]] || fail "with the setting $setting the document holds pictures: $stored"
  grep -qx "pictures	0" <<<"$(read_report "$dir/matched.docx")" ||
    fail "with the setting $setting the report shows pictures"
done
echo "report-pictures-check: passed"
