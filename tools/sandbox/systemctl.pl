#!/usr/bin/perl
# systemctl for the sandbox's systemd mode: records every call, and for
# hostapd.service and dnsmasq.service does what systemd does for the calls the
# init scripts (through /lib/lsb/init-functions.d/40-systemd) and Aeriso make.
#
# The played units are started and stopped from their unit files (folders
# /etc/systemd/system, /run/systemd/system, /lib/systemd/system,
# /usr/lib/systemd/system, with NAME.service.d/*.conf drop-ins): Environment=,
# EnvironmentFile= ("-" prefix: optional), Condition*=, ExecStartPre=,
# ExecStart=, ExecStartPost=, ExecStop=, ExecStopPost=, ExecReload=, Type=
# (forking with PIDFile=, simple, exec, oneshot) and RemainAfterExit=. A masked
# unit is the link /etc/systemd/system/NAME.service -> /dev/null. The state of
# each unit (active, failed, inactive, its main pid and pid file) is kept in
# @STATE@/NAME; the daemons' output goes to @STATE@/NAME.log, the
# sandbox's journal.
#
# Every other unit and verb is only recorded and succeeds, like the plain
# stand-in. Each call is one line of @RECORD@: "systemctl" and the arguments
# quoted as a shell reads them back.
#
# It runs at every service call, so it loads no module.
use strict;

my $record = '@RECORD@';
my $state_dir = '@STATE@';
my %played = ('hostapd.service' => 1, 'dnsmasq.service' => 1);
my @unit_dirs = ('/etc/systemd/system', '/run/systemd/system', '/lib/systemd/system', '/usr/lib/systemd/system');
my $admin_dir = '/etc/systemd/system';
# systemd waits 90 s by default; a sandboxed test had better fail sooner.
my $start_timeout = 10;
my $stop_timeout = 10;
my $arrow = "\xe2\x86\x92";    # systemd's arrow in a UTF-8 locale

# --- the record ---------------------------------------------------------------
{
    my $line = 'systemctl';
    for my $a (@ARGV) {
        if ($a =~ /'/) {
            (my $q = $a) =~ s/'/'\\''/g;
            $line .= " '$q'";
        } elsif ($a eq '' || $a =~ m{[^A-Za-z0-9_./:=\@%+,-]}) {
            $line .= " '$a'";
        } else {
            $line .= " $a";
        }
    }
    if (open(my $fh, '>>', $record)) {
        print $fh "$line\n";
        close $fh;
    }
}

# --- command line ---------------------------------------------------------------
my (%opt, @props, @args);
my %short_arg = map { $_ => 1 } qw(p P t n o H M s);
my %long_arg = map { $_ => 1 }
    qw(property type state lines output host machine signal kill-whom kill-who job-mode root what timestamp
    message preset-mode);
while (@ARGV) {
    my $a = shift @ARGV;
    if ($a eq '--') {
        push @args, @ARGV;
        last;
    }
    if ($a =~ /^--([^=]+)(?:=(.*))?$/s) {
        my ($name, $value) = ($1, $2);
        $value = shift @ARGV if !defined $value && $long_arg{$name};
        if ($name eq 'property') {
            push @props, split /,/, $value // '';
        } else {
            $opt{$name} = $value // 1;
        }
        next;
    }
    if ($a =~ /^-(.+)$/s) {
        my @flags = split //, $1;
        while (defined(my $f = shift @flags)) {
            if ($short_arg{$f}) {
                my $value = @flags ? join('', @flags) : shift @ARGV;
                @flags = ();
                if ($f eq 'p' || $f eq 'P') {
                    push @props, split /,/, $value // '';
                    $opt{value} = 1 if $f eq 'P';
                }
            } elsif ($f eq 'q') {
                $opt{quiet} = 1;
            }
        }
        next;
    }
    push @args, $a;
}
my $quiet = $opt{quiet};
my $verb = shift(@args) // 'list-units';

# Names without a type are services, as systemctl reads them.
my @units = map { /\.(?:service|socket|target|timer|mount|path|slice|scope|device|swap|automount)$/ ? $_ : "$_.service" } @args;
my @mine = grep { $played{$_} } @units;

if ($verb eq 'is-system-running') {
    print "running\n" unless $quiet;
    exit 0;
}
exit 0 unless @mine;

# --- units ------------------------------------------------------------------------
sub unit_path {
    my $name = shift;
    for my $dir (@unit_dirs) {
        my $path = "$dir/$name";
        return $path if -e $path || -l $path;
    }
    return undef;
}

sub is_mask {
    my $path = shift;
    my $target = readlink $path;
    return 1 if defined $target && $target eq '/dev/null';
    return -f $path && -z _;
}

sub load_state {
    my $path = unit_path(shift);
    return 'not-found' unless defined $path;
    return is_mask($path) ? 'masked' : 'loaded';
}

# The unit file and its drop-ins as SECTION.KEY => [values]; an empty
# assignment empties the list, as in systemd.
sub parse_unit {
    my $name = shift;
    my $main = unit_path($name);
    return {} unless defined $main && !is_mask($main);
    my @files = ($main);
    my %dropins;
    for my $dir (@unit_dirs) {
        opendir(my $dh, "$dir/$name.d") or next;
        for (readdir $dh) {
            $dropins{$_} //= "$dir/$name.d/$_" if /\.conf$/;
        }
    }
    push @files, map { $dropins{$_} } sort keys %dropins;
    my %unit = (_path => [$main]);
    for my $file (@files) {
        open(my $fh, '<', $file) or next;
        my ($section, $pending) = ('', '');
        while (my $line = <$fh>) {
            chomp $line;
            next if $pending eq '' && $line =~ /^\s*[#;]/;
            if ($line =~ s/\\$//) {
                $pending .= "$line ";
                next;
            }
            $line = $pending . $line;
            $pending = '';
            $line =~ s/^\s+//;
            $line =~ s/\s+$//;
            if ($line =~ /^\[(.+)\]$/) {
                $section = $1;
            } elsif ($line =~ /^([A-Za-z0-9]+)\s*=\s*(.*)$/) {
                if ($2 eq '') { $unit{"$section.$1"} = [] } else { push @{$unit{"$section.$1"}}, $2 }
            }
        }
    }
    return \%unit;
}

sub last_of {
    my ($unit, $key, $default) = @_;
    my $list = $unit->{$key};
    return $list && @$list ? $list->[-1] : $default;
}

# Words as systemd splits a setting: blanks separate, "..." and '...' quote,
# a backslash escapes one character.
sub split_words {
    my $s = shift;
    my @words;
    pos($s) = 0;
    while (1) {
        $s =~ /\G\s+/gc;
        last if pos($s) >= length $s;
        my $w = '';
        while (1) {
            if ($s =~ /\G"((?:[^"\\]|\\.)*)"/gcs) {
                (my $q = $1) =~ s/\\(.)/$1/gs;
                $w .= $q;
            } elsif ($s =~ /\G'([^']*)'/gc) {
                $w .= $1;
            } elsif ($s =~ /\G\\(.)/gcs) {
                $w .= $1;
            } elsif ($s =~ /\G([^\s"'\\]+)/gc) {
                $w .= $1;
            } elsif ($s =~ /\G(\S)/gc) {
                $w .= $1;
            } else {
                last;
            }
        }
        push @words, $w;
    }
    return @words;
}

# KEY=VALUE lines of an EnvironmentFile=.
sub read_env_file {
    my ($fh, $env) = @_;
    while (my $line = <$fh>) {
        chomp $line;
        while ($line =~ s/\\$//) {
            my $next = <$fh>;
            last unless defined $next;
            chomp $next;
            $line .= $next;
        }
        next unless $line =~ /^\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.*?)\s*$/s;
        my ($key, $value) = ($1, $2);
        if ($value =~ /^"(.*)"$/s) {
            $value = $1;
            $value =~ s/\\(["\\`\$])/$1/g;
        } elsif ($value =~ /^'(.*)'$/s) {
            $value = $1;
        }
        $env->{$key} = $value;
    }
}

# The environment of the unit's processes: systemd's own PATH, then
# Environment=, then the files of EnvironmentFile= (they win). Undef when a
# file that is not optional cannot be read.
sub unit_env {
    my $unit = shift;
    my %env = (PATH => '/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin', LANG => 'C.UTF-8');
    for my $setting (@{$unit->{'Service.Environment'} || []}) {
        for (split_words($setting)) {
            $env{$1} = $2 if /^([A-Za-z_][A-Za-z0-9_]*)=(.*)$/s;
        }
    }
    for my $file (@{$unit->{'Service.EnvironmentFile'} || []}) {
        my $optional = $file =~ s/^-//;
        if (open(my $fh, '<', $file)) {
            read_env_file($fh, \%env);
        } elsif (!$optional) {
            return undef;
        }
    }
    return \%env;
}

# An Exec line as an argument list: the "-" prefix (failure ignored), "@"
# (the second word is argv[0]) and ":" (no expansion) are read; $NAME as a
# word of its own becomes the value split at blanks, ${NAME} the value as it
# is, $$ a dollar sign.
sub exec_argv {
    my ($line, $env) = @_;
    $line =~ s/^([-@:+!]*)//;
    my $prefix = $1;
    my @words = split_words($line);
    unless ($prefix =~ /:/) {
        my @out;
        for my $w (@words) {
            if ($w =~ /^\$([A-Za-z_][A-Za-z0-9_]*)$/) {
                push @out, split ' ', $env->{$1} // '';
            } else {
                $w =~ s/\$(?:\{([A-Za-z_][A-Za-z0-9_]*)\}|(\$))/defined $2 ? '$' : $env->{$1} \/\/ ''/ge;
                push @out, $w;
            }
        }
        @words = @out;
    }
    my $path = $words[0];
    shift @words if $prefix =~ /\@/;
    return ($prefix =~ /-/ ? 1 : 0, $path, @words);
}

# --- processes ----------------------------------------------------------------------
sub alive {
    my $pid = shift;
    return 0 unless $pid && $pid =~ /^\d+$/;
    open(my $fh, '<', "/proc/$pid/stat") or return 0;
    my $stat = <$fh> // '';
    return $stat =~ /\)\s+([A-Za-z])/ && $1 ne 'Z' && $1 ne 'X';
}

sub pause { select(undef, undef, undef, shift) }

# Starts one command of the unit the way the service manager does: in /, its
# own process group, stdin from /dev/null, output to the unit's log, default
# signal handling, only the standard descriptors open.
sub spawn {
    my ($name, $env, $path, @argv) = @_;
    my $pid = fork;
    return -1 unless defined $pid;
    return $pid if $pid;
    $SIG{$_} = 'DEFAULT' for qw(INT QUIT TERM HUP PIPE CHLD USR1 USR2 ALRM);
    %ENV = %$env;
    chdir '/';
    umask 022;
    setpgrp(0, 0);
    open(STDIN, '<', '/dev/null');
    open(STDOUT, '>>', "$state_dir/$name.log");
    open(STDERR, '>&', \*STDOUT);
    syscall(436, 3, 0xffffffff, 0);    # close_range: the caller's pipes stay with the caller
    exec {$path} @argv;
    print STDERR "$name: cannot run $path: $!\n";
    exit 203;
}

# Waits for a child; its exit status, or undef after the timeout (then the
# child is killed).
sub wait_child {
    my ($pid, $timeout) = @_;
    my $deadline = time + $timeout;
    my $delay = 0.0005;
    while (1) {
        my $got = waitpid($pid, 1);    # WNOHANG
        return $? == 0 ? 0 : ($? & 127 ? 128 + ($? & 127) : $? >> 8) if $got == $pid;
        return -1 if $got < 0;
        if (time > $deadline) {
            kill 'KILL', $pid;
            waitpid($pid, 0);
            return undef;
        }
        pause($delay);
        $delay *= 2 if $delay < 0.004;
    }
}

# Runs the Exec lines of KEY one after the other: '' when all went well (or
# were allowed to fail), else 'exit-code' or 'timeout'.
sub run_lines {
    my ($name, $unit, $key, $env) = @_;
    for my $line (@{$unit->{$key} || []}) {
        my ($may_fail, $path, @argv) = exec_argv($line, $env);
        next unless defined $path;
        my $pid = spawn($name, $env, $path, @argv);
        return 'resources' if $pid < 0;
        my $status = wait_child($pid, $start_timeout);
        return 'timeout' unless defined $status;
        return 'exit-code' if $status != 0 && !$may_fail;
    }
    return '';
}

sub wait_gone {
    my ($pid, $timeout) = @_;
    my $deadline = time + $timeout;
    my $delay = 0.0005;
    while (alive($pid)) {
        return 0 if time > $deadline;
        pause($delay);
        $delay *= 2 if $delay < 0.004;
    }
    return 1;
}

sub read_pid_file {
    my $file = shift;
    open(my $fh, '<', $file) or return 0;
    my $line = <$fh> // '';
    return $line =~ /^\s*(\d+)\s*$/ ? $1 : 0;
}

# --- unit state ---------------------------------------------------------------------
sub read_state {
    my $name = shift;
    my %state = (state => 'inactive', pid => 0, pidfile => '');
    if (open(my $fh, '<', "$state_dir/$name")) {
        while (<$fh>) {
            $state{$1} = $2 if /^(\w+)=(.*)$/;
        }
    }
    # A main process that went away on its own leaves the unit failed.
    $state{state} = 'failed' if $state{state} eq 'active' && $state{pid} && !alive($state{pid});
    return \%state;
}

sub write_state {
    my ($name, %state) = @_;
    mkdir $state_dir;
    my $tmp = "$state_dir/.$name.$$";
    open(my $fh, '>', $tmp) or die "systemctl: cannot write $tmp: $!\n";
    printf $fh "state=%s\npid=%s\npidfile=%s\n", $state{state}, $state{pid} // 0, $state{pidfile} // '';
    close $fh;
    rename $tmp, "$state_dir/$name";
}

my %locks;
sub lock_unit {
    my $name = shift;
    mkdir $state_dir;
    open(my $fh, '>>', "$state_dir/.$name.lock") or return;
    flock($fh, 2);    # LOCK_EX
    $locks{$name} = $fh;
}

# --- verbs --------------------------------------------------------------------------
my %job_failure = (
    'exit-code' => 'the control process exited with error code',
    'timeout' => 'a timeout was exceeded',
    'resources' => 'of unavailable resources or another system error',
    'protocol' => 'the service did not take the steps required by its unit configuration',
);

sub conditions_hold {
    my $unit = shift;
    my ($triggers, $triggered) = (0, 0);
    for my $key (grep { /^Unit\.Condition/ } keys %$unit) {
        (my $kind = $key) =~ s/^Unit\.Condition//;
        for my $value (@{$unit->{$key}}) {
            my $v = $value;
            my $trigger = $v =~ s/^\|//;
            my $negate = $v =~ s/^!//;
            my $holds;
            if ($kind eq 'FileNotEmpty') {
                $holds = -f $v && -s _;
            } elsif ($kind eq 'PathExists') {
                $holds = -e $v;
            } elsif ($kind eq 'PathIsDirectory') {
                $holds = -d $v;
            } elsif ($kind eq 'FileIsExecutable') {
                $holds = -f $v && -x _;
            } elsif ($kind eq 'DirectoryNotEmpty') {
                my $dh;
                $holds = opendir($dh, $v) && grep { !/^\.\.?$/ } readdir $dh;
            } else {
                next;
            }
            $holds = !$holds if $negate;
            if ($trigger) {
                $triggers++;
                $triggered++ if $holds;
            } elsif (!$holds) {
                return 0;
            }
        }
    }
    return !$triggers || $triggered;
}

sub stop_unit {
    my ($name, $state) = @_;
    my $unit = parse_unit($name);
    my $pid = $state->{pid};
    if ($state->{state} eq 'active') {
        my $env = unit_env($unit) // {};
        $env->{MAINPID} = $pid if $pid;
        run_lines($name, $unit, 'Service.ExecStop', $env);
    }
    if (alive($pid)) {
        kill 'TERM', $pid;
        kill 'CONT', $pid;
        unless (wait_gone($pid, $stop_timeout)) {
            kill 'KILL', $pid;
            wait_gone($pid, 5);
        }
    }
    if ($state->{state} ne 'inactive') {
        my $env = unit_env($unit) // {};
        run_lines($name, $unit, 'Service.ExecStopPost', $env);
    }
    unlink $state->{pidfile} if $state->{pidfile};
    my $result = $state->{state} eq 'failed' ? 'failed' : 'inactive';
    write_state($name, state => $result);
}

# Starts NAME; '' on success (also when a condition keeps it from running),
# else the reason of the failure.
sub start_unit {
    my $name = shift;
    my $unit = parse_unit($name);
    unless (conditions_hold($unit)) {
        write_state($name, state => 'inactive');
        return '';
    }
    my $env = unit_env($unit);
    my $type = last_of($unit, 'Service.Type', @{$unit->{'Service.BusName'} || []} ? 'dbus' : 'simple');
    my $pidfile = last_of($unit, 'Service.PIDFile', '');
    my $fail = sub {
        my ($reason, $pid) = @_;
        if (alive($pid)) {
            kill 'TERM', $pid;
            wait_gone($pid, $stop_timeout) or kill 'KILL', $pid;
        }
        unlink $pidfile if $pidfile;
        write_state($name, state => 'failed');
        return $reason;
    };
    return $fail->('resources') unless $env;
    my $reason = run_lines($name, $unit, 'Service.ExecStartPre', $env);
    return $fail->($reason) if $reason;
    unlink $pidfile if $pidfile;

    my $pid = 0;
    my @start = @{$unit->{'Service.ExecStart'} || []};
    if ($type eq 'oneshot') {
        $reason = run_lines($name, $unit, 'Service.ExecStart', $env);
        return $fail->($reason) if $reason;
    } else {
        return $fail->('resources') unless @start;
        my ($may_fail, $path, @argv) = exec_argv($start[0], $env);
        my $child = spawn($name, $env, $path, @argv);
        return $fail->('resources') if $child < 0;
        if ($type eq 'forking') {
            my $status = wait_child($child, $start_timeout);
            return $fail->('timeout') unless defined $status;
            return $fail->('exit-code') if $status != 0 && !$may_fail;
            if ($pidfile) {
                # The daemon's child may write the file just after its
                # parent left, as systemd allows for.
                my $deadline = time + $start_timeout;
                my $delay = 0.0005;
                until ($pid = read_pid_file($pidfile)) {
                    return $fail->('timeout') if time > $deadline;
                    pause($delay);
                    $delay *= 2 if $delay < 0.004;
                }
                return $fail->('resources') unless alive($pid);
            }
        } else {
            $pid = $child;
        }
    }
    my $remain = last_of($unit, 'Service.RemainAfterExit', 'no') =~ /^(?:yes|true|on|1)$/;
    if ($type eq 'oneshot' && !$remain) {
        write_state($name, state => 'inactive');
    } else {
        write_state($name, state => 'active', pid => $pid, pidfile => $pidfile);
    }
    $env->{MAINPID} = $pid if $pid;
    $reason = run_lines($name, $unit, 'Service.ExecStartPost', $env);
    return $fail->($reason, $pid) if $reason;
    return '';
}

sub failed_job {
    my ($name, $reason) = @_;
    print STDERR "Job for $name failed because $job_failure{$reason}.\n",
        "See \"systemctl status $name\" and \"journalctl -xeu $name\" for details.\n";
    return 1;
}

sub can_reload { return @{parse_unit(shift)->{'Service.ExecReload'} || []} ? 'yes' : 'no' }

sub unit_file_state {
    my $name = shift;
    my $load = load_state($name);
    return $load if $load ne 'loaded';
    for my $dir (@unit_dirs) {
        opendir(my $dh, $dir) or next;
        for (readdir $dh) {
            return 'enabled' if /\.wants$/ && -e "$dir/$_/$name";
        }
    }
    return 'disabled';
}

my %sub_state = (active => 'running', inactive => 'dead', failed => 'failed');

sub property {
    my ($name, $prop) = @_;
    my $state = read_state($name);
    my $load = load_state($name);
    return $name if $prop eq 'Id' || $prop eq 'Names';
    return $load if $prop eq 'LoadState';
    return $state->{state} if $prop eq 'ActiveState';
    return $sub_state{$state->{state}} if $prop eq 'SubState';
    return $state->{state} eq 'active' ? $state->{pid} || 0 : 0 if $prop eq 'MainPID';
    return $load eq 'loaded' ? can_reload($name) : 'no' if $prop eq 'CanReload';
    return $load eq 'loaded' ? 'yes' : 'no' if $prop eq 'CanStart' || $prop eq 'CanStop';
    return unit_file_state($name) if $prop eq 'UnitFileState';
    return $load eq 'loaded' ? unit_path($name) : '' if $prop eq 'FragmentPath';
    return last_of(parse_unit($name), 'Unit.Description', '') if $prop eq 'Description';
    return undef;
}

sub refuse {
    my ($what, $name, $why) = @_;
    print STDERR "Failed to $what $name: $why\n";
}

my $status = 0;
my $root = $> == 0;
my %changes = map { $_ => 1 } qw(start stop restart try-restart reload reload-or-restart try-reload-or-restart mask unmask);
if ($changes{$verb} && !$root) {
    refuse($verb, $_, 'Access denied') for @mine;
    exit 4;
}

if ($verb eq 'show') {
    @props = qw(Id LoadState ActiveState SubState MainPID CanReload UnitFileState FragmentPath) unless @props;
    my $first = 1;
    for my $name (@mine) {
        print "\n" unless $first;
        $first = 0;
        for my $prop (@props) {
            my $value = property($name, $prop);
            next unless defined $value;
            print $opt{value} ? "$value\n" : "$prop=$value\n";
        }
    }
} elsif ($verb eq 'is-active' || $verb eq 'is-failed') {
    my $want = $verb eq 'is-active' ? 'active' : 'failed';
    $status = $verb eq 'is-active' ? 3 : 1;
    for my $name (@mine) {
        my $state = read_state($name)->{state};
        print "$state\n" unless $quiet;
        $status = 0 if $state eq $want;
    }
} elsif ($verb eq 'is-enabled') {
    $status = 1;
    for my $name (@mine) {
        my $state = unit_file_state($name);
        print "$state\n" unless $quiet;
        $status = 0 if $state eq 'enabled';
    }
} elsif ($verb eq 'status') {
    $status = 3;
    for my $name (@mine) {
        my $state = read_state($name);
        my $load = load_state($name);
        my $active = $state->{state} eq 'active';
        my $description = property($name, 'Description');
        print $active ? "\xe2\x97\x8f " : "\xe2\x97\x8b ", $name, $description ? " - $description" : '', "\n";
        if ($load eq 'loaded') {
            printf "     Loaded: loaded (%s; %s)\n", unit_path($name), unit_file_state($name);
        } elsif ($load eq 'masked') {
            print "     Loaded: masked (Reason: Unit $name is masked.)\n";
        } else {
            print "     Loaded: not-found (Reason: Unit $name not found.)\n";
        }
        printf "     Active: %s (%s)\n", $state->{state}, $sub_state{$state->{state}};
        printf "   Main PID: %d\n", $state->{pid} if $active && $state->{pid};
        $status = 0 if $active;
        $status = 4 if $load eq 'not-found' && !$active && $status;
    }
} elsif ($verb eq 'mask') {
    for my $name (@mine) {
        my $path = "$admin_dir/$name";
        next if is_mask($path) && -l $path;
        if (-e $path || -l $path) {
            print STDERR "Failed to mask unit: File $path already exists.\n";
            $status = 1;
            next;
        }
        mkdir $admin_dir;
        if (symlink '/dev/null', $path) {
            print STDERR "Created symlink $path $arrow /dev/null.\n" unless $quiet;
        } else {
            print STDERR "Failed to mask unit: $path: $!\n";
            $status = 1;
        }
    }
} elsif ($verb eq 'unmask') {
    for my $name (@mine) {
        my $path = "$admin_dir/$name";
        next unless -l $path && is_mask($path);
        if (unlink $path) {
            print STDERR "Removed \"$path\".\n" unless $quiet;
        } else {
            print STDERR "Failed to unmask unit: $path: $!\n";
            $status = 1;
        }
    }
} elsif ($changes{$verb}) {
    my $what = $verb =~ /reload/ && $verb !~ /restart/ ? 'reload' : $verb;
    for my $name (@mine) {
        lock_unit($name);
        my $state = read_state($name);
        my $load = load_state($name);
        my $running = $state->{state} eq 'active';
        if ($verb eq 'stop') {
            stop_unit($name, $state) if $state->{state} ne 'inactive';
            next;
        }
        next if $verb =~ /^try-/ && !$running;
        if ($load ne 'loaded') {
            refuse($what, $name, $load eq 'masked' ? "Unit $name is masked." : "Unit $name not found.");
            $status = $load eq 'masked' ? 1 : 5;
            next;
        }
        my $reload = $verb =~ /reload/ && $running && can_reload($name) eq 'yes';
        if ($verb eq 'reload' && !$reload) {
            if ($running) {
                refuse('reload', $name, "Job type reload is not applicable for unit $name.");
            } else {
                print STDERR "$name is not active, cannot reload.\n";
            }
            $status = 1;
            next;
        }
        if ($reload) {
            my $unit = parse_unit($name);
            my $env = unit_env($unit) // {};
            $env->{MAINPID} = $state->{pid} if $state->{pid};
            my $reason = run_lines($name, $unit, 'Service.ExecReload', $env);
            $status = failed_job($name, $reason) if $reason;
            next;
        }
        next if $verb eq 'start' && $running;
        stop_unit($name, $state) if $verb ne 'start' && $state->{state} ne 'inactive';
        my $reason = start_unit($name);
        $status = failed_job($name, $reason) if $reason;
    }
}
exit $status;
