#!/usr/bin/perl
# Replays what the program painted (a pipe-pane log) on an 80 x 25 grid and
# prints the screen as it stood after each paint, frames separated by a line
# "=== frame N". The painter positions every run with ESC [ row ; col H and
# sends no other control bytes, so cursor moves, colours, cursor visibility,
# erase-display and printable text are all there is to follow. A paint ends
# with ESC [ ? 25 h. Text that a later paint leaves in place because it is
# already on the screen (a diffing painter skips equal cells) is still seen
# in the frames, which a search of the raw log cannot do.
use strict;
use warnings;

my ($rows, $cols) = (25, 80);
my @grid = map { ' ' x $cols } 1 .. $rows;
my ($r, $c) = (1, 1);
my $frame = 0;

local $/;
my $log = <STDIN> // '';

sub put {
  my ($ch) = @_;
  if ($r >= 1 && $r <= $rows && $c >= 1 && $c <= $cols) {
    substr($grid[$r - 1], $c - 1, 1) = $ch;
  }
  $c++;
}

sub show {
  $frame++;
  print "=== frame $frame\n";
  print map { (my $line = $_) =~ s/ +$//; "$line\n" } @grid;
}

while ((pos($log) // 0) < length $log) {
  if ($log =~ /\G\x1b\[([0-9;?]*)([A-Za-z])/gc) {
    my ($args, $cmd) = ($1, $2);
    if ($cmd eq 'H') {
      my ($y, $x) = split /;/, $args;
      ($r, $c) = ($y || 1, $x || 1);
    } elsif ($cmd eq 'J' && $args eq '2') {
      @grid = map { ' ' x $cols } 1 .. $rows;
    } elsif ($cmd eq 'h' && $args eq '?25') {
      show();
    }
  } elsif ($log =~ /\G\x1b./gcs) {
  } elsif ($log =~ /\G\r/gc) {
    $c = 1;
  } elsif ($log =~ /\G\n/gc) {
    $r++;
  } elsif ($log =~ /\G([^\x1b\r\n])/gcs) {
    put($1);
  } else {
    pos($log) = (pos($log) // 0) + 1;
  }
}
