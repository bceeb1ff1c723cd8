#!/usr/bin/env bash
# Regenerates the RTF documents under tests/data/rtf with the writers Debian
# ships, so the rich text tests read what real programs write. Run it by hand
# when a fixture should change; the tests only read the files it left, and CI
# needs none of these tools.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/tests/data/rtf"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tools=(pandoc enscript abiword latex2rtf librtf-writer-perl)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
mkdir -p "$out"

# One card's worth of text in several scripts and styles.
cat > "$work/card.md" <<'MD'
# Anna Kowalska

**Bold** and *italic* and ***both***, café à la crème for 5 €.

Привет, мир. Ελληνικά. 日本語のテキスト.

- first point
- second point

Call [our office](https://example.com/office) today.
MD

pandoc -s -f markdown -t rtf "$work/card.md" -o "$out/pandoc-markdown.rtf"
pandoc -f markdown -t odt "$work/card.md" -o "$work/card.odt"
pandoc -s -f odt -t rtf "$work/card.odt" -o "$out/pandoc-odt.rtf"

# AbiWord from HTML with alignment, colour and underline.
cat > "$work/card.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body>
<p style="text-align:center"><b>Centred bold</b></p>
<p style="text-align:right"><span style="color:#ff0000">Red right</span></p>
<p style="text-align:justify"><u>Underlined</u> and <i>italic</i> text in a justified paragraph, café, Привет.</p>
<p><span style="font-family:'Times New Roman'; font-size:18pt">Times eighteen</span></p>
</body></html>
HTML
(cd "$work" && abiword --to=rtf card.html >/dev/null 2>&1)
cp "$work/card.rtf" "$out/abiword.rtf"

# latex2rtf from LaTeX.
cat > "$work/letter.tex" <<'TEX'
\documentclass{article}
\begin{document}
\begin{center}
\textbf{Anna Kowalska}
\end{center}
Some \emph{emphasised} text and \textbf{bold} text.

A second paragraph with caf\'e and na\"ive.
\end{document}
TEX
(cd "$work" && latex2rtf letter.tex >/dev/null 2>&1)
cp "$work/letter.rtf" "$out/latex2rtf.rtf"

# enscript's RTF output of a plain text file.
printf 'Plain text line one\n\tindented after a tab\nlast line\n' > "$work/plain.txt"
enscript --quiet --language=rtf --no-header -o "$out/enscript.rtf" "$work/plain.txt"

# Perl's RTF::Writer.
perl -MRTF::Writer -e '
  my $rtf = RTF::Writer->new_to_file($ARGV[0]);
  $rtf->prolog(fonts => ["Arial", "Courier New"], colors => [undef, [0, 0, 255]]);
  $rtf->paragraph(\"\\qc\\b", "Perl heading");
  $rtf->paragraph(\"\\f1\\cf1", "Blue courier, ", "caf\x{e9}, \x{041f}\x{0440}\x{0438}\x{0432}\x{0435}\x{0442}");
  $rtf->close;
' "$out/perl-rtf-writer.rtf"

ls -l "$out"
