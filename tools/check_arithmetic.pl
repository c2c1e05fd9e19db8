#!/usr/bin/env perl
# Keeps float arithmetic out of the engine's formulas and the report figures.
#
# Values are stored as singles and every formula runs in double. In C++ an operation between
# two floats, or between a float and an int, runs in float and rounds before the formula ends
# (5950 * 0.99f is 5890.5 in float, 5890.50006 in double). This check flags, in the files it
# is given:
#   - a float constant (0.99f) as the operand of + - * /: write Dbl(0.99f);
#   - a stored list of singles read bare (p[13], d[k], losses[1], limits[k][1]) as the operand
#     of + - * / or of a compound assignment: read it with Get(list, k);
#   - a local float variable in a source file: hold plain values in double.
# Comparisons are not flagged: a comparison of a float with a float constant is exact.
# Prints each finding as file:line: text and exits 1 when there is one.
use strict;
use warnings;

# Names of the stored lists of singles (vehicle row, ratings, losses, E.T. results, limits,
# adjustments, tables).
my $lists = qr/(?:p|d|e|row|A|E|ratings|losses|limits|Limits|adj|adj_|Ratings|et|EtTable)/;
my $floatLiteral = qr/(?<![\w.])(?:\d+\.\d*|\.\d+)(?:[eE][-+]?\d+)?[fF]\b/;
my $binaryBefore = qr/(?:[\w)\]]\s*[-+*\/]\s*)/;
my $found = 0;

for my $file (@ARGV) {
  open(my $fh, '<', $file) or die "$file: $!\n";
  my $isSource = $file =~ /\.cpp$/;
  my $n = 0;
  while (my $raw = <$fh>) {
    ++$n;
    my $line = $raw;
    $line =~ s/"(?:[^"\\]|\\.)*"/""/g;     # string literals
    $line =~ s/'(?:[^'\\]|\\.)*'/' '/g;    # character literals
    $line =~ s{//.*$}{};                   # comments
    my @why;
    push @why, "float constant in arithmetic (use Dbl)"
        if $line =~ /$binaryBefore$floatLiteral/ || $line =~ /$floatLiteral\s*[-+*\/](?!=)/;
    my $subscript = qr/(?<![\w.>:])(?:\w+(?:\.|->|::))*$lists(?:\s*\[(?:[^\[\]]|\[[^\[\]]*\])*\])+/;
    push @why, "stored single read bare in arithmetic (use Get)"
        if $line =~ /(?<![-+*\/]=)(?<!return)(?<!return )$binaryBefore$subscript/
        || $line =~ /$subscript\s*(?:[-+*\/](?![=>])|[-+*\/]=)/;
    push @why, "float variable (hold it in double)"
        if $isSource && $line =~ /\bfloat\s+\w+\s*(?:=|\{|;)/;
    for my $w (@why) {
      print "$file:$n: $w: $raw";
      $found = 1;
    }
  }
  close($fh);
}
exit $found;
